/*
 * Checks LCFURL from two sides: as a value that turns paths and web addresses into URLs and back,
 * and as the launcher behind GotoURL. The launcher tests share a fixture that puts a fake
 * "xdg-open" first on PATH and reads back, through a FIFO, the arguments it was started with. That
 * needs an order: the opener blocks while it opens the FIFO for writing, so a test calls GotoURL
 * first and then collects the text with Arguments.
 */
#include "llib/sys/cf_url.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "llib/unix/resources_folder.h"
#include "llib/unix/thread_run_on_main_thread.h"
#include "platform/main_queue/test_main_loop.h"
#include "testsupport/test_support.h"

namespace {

// The buffer starts as zeros, so it reads as an empty string if GetString writes nothing. size is
// the whole buffer, final zero included, which lets a test force a cut.
std::string PathOf(const LCFURL& url, size_t size = 4096) {
  std::vector<char> buffer(size);
  url.GetString(buffer.data(), size);
  return buffer.data();
}

TEST(CFURL, FileUrlsGiveThePathBack) {
  qmtest::TempDir dir;
  const std::string names[] = {"plain", "a b+c", "100%", "q?x#y", "\xC3\xA9t\xC3\xA9", "semi;colon&amp"};
  std::string input;
  for (const std::string& name : names) {
    std::string path = dir.file(name);
    LCFURL url;
    ASSERT_TRUE(url.CreateFromFullPath(path.c_str()));
    EXPECT_EQ(PathOf(url), path);
    // Both texts travel as hex because the script splits each line at blanks: the name "a b+c"
    // would otherwise fall into two fields.
    input += qmtest::Hex(url.GetURLString()) + " " + qmtest::Hex(path) + "\n";
  }
  // Python's URL parser reads the same path out of each URL.
  std::vector<std::string> verdicts = qmtest::PythonLines(
    "import sys, urllib.parse\n"
    "for line in sys.stdin:\n"
    "    url, path = [bytes.fromhex(f).decode('utf-8') for f in line.split()]\n"
    "    parts = urllib.parse.urlsplit(url)\n"
    "    ok = parts.scheme == 'file' and urllib.parse.unquote(parts.path) == path\n"
    "    print('ok' if ok else 'differs: ' + url)\n",
    input);
  for (const std::string& v : verdicts) EXPECT_EQ(v, "ok");
  // A script that stopped early would hand back fewer lines, which the loop above would accept;
  // the count catches that.
  EXPECT_EQ(verdicts.size(), std::size(names));
}

TEST(CFURL, FoldersEndInASlashAndRelativePathsStartAtTheCurrentFolder) {
  qmtest::TempDir dir;
  LCFURL url;
  ASSERT_TRUE(url.CreateFromFullPath(dir.path().c_str()));
  EXPECT_EQ(std::string(url.GetURLString()).back(), '/');
  EXPECT_EQ(PathOf(url), dir.path());

  // The old folder is kept because chdir moves the whole process, and later tests would otherwise
  // start inside a temporary folder.
  char* cwd = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  ASSERT_TRUE(url.CreateFromFullPath("sub file"));
  EXPECT_EQ(PathOf(url), dir.file("sub file"));
  ASSERT_EQ(chdir(cwd), 0);
  free(cwd);

  // Cut at whole characters; without URL the text is empty.
  ASSERT_TRUE(url.CreateFromFullPath("/\xC3\xA9\xC3\xA9"));
  // The text takes 5 bytes, 1 for the slash and 2 for each accented letter. A buffer of 5 leaves 4
  // beside the final zero, which would split the second letter, so 3 bytes are expected.
  EXPECT_EQ(PathOf(url, 5), "/\xC3\xA9");
  url.Release();
  EXPECT_FALSE(url.IsValid());
  EXPECT_EQ(PathOf(url), "");
  EXPECT_FALSE(url.CreateFromFullPath(""));
}

TEST(CFURL, WebAddressesNeedASchemeAndNoBlanks) {
  struct Case {
    const char* address;
    bool valid;
  } cases[] = {
    {"https://example.org/a%20b?x=1", true},
    {"mailto:someone@example.org", true},
    {"x-my+app.1:go", true},
    {"example.org/page", false},
    {"-help:x", false},
    {"1http://x", false},
    {"https://exa mple.org", false},
    {"https://example.org/\n", false},
    {"", false},
    {nullptr, false},
  };
  for (const Case& c : cases) {
    LCFURL url;
    EXPECT_EQ(url.CreateFromWebURL(c.address), c.valid) << (c.address ? c.address : "(null)");
    EXPECT_EQ(url.IsValid(), c.valid);
  }
  LCFURL url;
  ASSERT_TRUE(url.CreateFromWebURL("https://example.org/a%20b/c+d/?x=1#f"));
  // The path part alone comes back, decoded: "%20" becomes a blank while '+' stays, and the query,
  // the fragment and the last slash are gone.
  EXPECT_EQ(PathOf(url), "/a b/c+d");
}

// A stand-in "xdg-open" on PATH that writes its arguments into a FIFO.
class FakeOpener : public ::testing::Test {
protected:
  void SetUp() override {
    fifo_ = dir_.file("arguments");
    ASSERT_EQ(mkfifo(fifo_.c_str(), 0600), 0);
    std::string script = dir_.file("xdg-open");
    // The script writes the number of arguments first and then one argument to a line, so "1"
    // followed by the address proves that nothing was split or added.
    ASSERT_TRUE(qmtest::WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$QM_OPENER_FIFO\"\n"));
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
    const char* path = getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (dir_.path() + ":" + oldPath_).c_str(), 1);
    setenv("QM_OPENER_FIFO", fifo_.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("QM_OPENER_FIFO");
  }

  // What the opener wrote; waits for it to open the FIFO (60 s at most).
  std::string Arguments() {
    // Without O_NONBLOCK the open would wait for a writer, without end if no opener was started.
    // This way it returns at once and poll does the waiting, up to 60 s for each round.
    int fd = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0) return "open failed";
    std::string text;
    for (;;) {
      // Linux reports nothing on a FIFO until a writer has opened it.
      pollfd p = {fd, POLLIN, 0};
      if (poll(&p, 1, 60000) <= 0) break;
      char buffer[256];
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n > 0) text.append(buffer, size_t(n));
      if (n == 0) break;  // the writer is done
    }
    close(fd);
    return text;
  }

  qmtest::TempDir dir_;
  std::string fifo_;
  std::string oldPath_;
};

TEST_F(FakeOpener, GotoURLPassesTheAddressAsOneArgumentWithoutAShell) {
  std::string marker = dir_.file("ran");
  // A shell that expanded this address would create the marker file: $(...) runs touch, and ${IFS}
  // takes the place of the blank, which GotoURL itself would refuse.
  std::string address = "https://example.org/?q=$(touch${IFS}" + marker + ")&x=`id`;echo|cat";
  ASSERT_TRUE(LCFURL::GotoURL(address.c_str()));
  EXPECT_EQ(Arguments(), "1\n" + address + "\n");
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

TEST_F(FakeOpener, GotoURLRefusesWhatIsNoAddress) {
  EXPECT_FALSE(LCFURL::GotoURL("--help"));
  EXPECT_FALSE(LCFURL::GotoURL("/etc/passwd"));
  EXPECT_FALSE(LCFURL::GotoURL("https://a b"));
  EXPECT_FALSE(LCFURL::GotoURL(nullptr));
  // The next call that is valid is the first the opener sees.
  ASSERT_TRUE(LCFURL::GotoURL("https://example.org/"));
  EXPECT_EQ(Arguments(), "1\nhttps://example.org/\n");
}

// A resources folder of its own, "<root>/resources", whose help folder holds one page and
// beside which lies the README, while it lives.
class HelpPage {
public:
  HelpPage() {
    std::filesystem::create_directories(root_.file("resources/help"));
    LGuiSetResourcesFolder(root_.file("resources").c_str());
    help_ = std::filesystem::canonical(root_.file("resources/help")).string();
    qmtest::WriteFile(help_ + "/opener " + std::to_string(getpid()) + ".html", "<html></html>");
    qmtest::WriteFile(root_.file("README.md"), "# Qumara\n");
    readme_ = std::filesystem::canonical(root_.file("README.md")).string();
  }
  // Runs before root_ is destroyed, so the setting is taken back while the folder is still there.
  ~HelpPage() { LGuiSetResourcesFolder(nullptr); }
  const std::string& Folder() const { return help_; }
  std::string Address() const {
    return "file://" + help_ + "/opener%20" + std::to_string(getpid()) + ".html";
  }
  std::string Readme() const { return "file://" + readme_; }
  std::string Root() const { return std::filesystem::canonical(root_.path()).string(); }

private:
  qmtest::TempDir root_;
  std::string help_, readme_;
};

TEST_F(FakeOpener, GotoURLHandsOverWebPagesMailAndTheHelpsOwnPagesOnly) {
  HelpPage help;
  qmtest::TempDir elsewhere;
  ASSERT_TRUE(qmtest::WriteFile(elsewhere.file("page.html"), "<html></html>"));
  const std::string outside =
      "file://" + std::filesystem::canonical(elsewhere.path()).string() + "/page.html";
  // As text this begins with the help folder, but its path leads out again, so comparing prefixes
  // would not be enough to refuse it.
  const std::string climbing = "file://" + help.Folder() + "/../../../../../../../../etc/passwd";
  const struct {
    std::string address;
    bool opens;
  } cases[] = {
      {"https://example.org/a?b=c", true},
      {"HTTP://example.org/", true},
      {"mailto:someone@example.org?subject=Hi", true},
      {help.Address(), true},
      {help.Address() + "#part", true},
      {help.Readme(), true},
      {"file://" + help.Root() + "/resources/other.md", false},
      {"file:///etc/passwd", false},
      {outside, false},
      {climbing, false},
      {"file://example.org" + help.Address().substr(7), false},
      {"ftp://example.org/file", false},
      {"smb://server/share", false},
      {"javascript:alert(1)", false},
      {"x-scheme-handler:run", false},
      {"httpx://example.org/", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LCFURL::GotoURL(c.address.c_str()), c.opens) << c.address;
    // The opener sees exactly the addresses handed over.
    if (c.opens) { EXPECT_EQ(Arguments(), "1\n" + c.address + "\n"); }
  }
}

TEST_F(FakeOpener, RelativeFoldersOfPathAreNeverSearched) {
  // Openers that would run from wherever the program is started.
  qmtest::TempDir start;
  const std::string marker = start.file("ran");
  std::filesystem::create_directories(start.file("bin"));
  for (const std::string& script : {start.file("xdg-open"), start.file("bin/xdg-open")}) {
    ASSERT_TRUE(qmtest::WriteFile(script, "#!/bin/sh\ntouch '" + marker + "'\n"));
    ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  }
  char* old = getcwd(nullptr, 0);
  ASSERT_EQ(chdir(start.path().c_str()), 0);
  // "bin", "." and the empty entry between the two colons all depend on the current folder, which
  // here holds the wrong openers; the fixture's opener comes last. No system folder is listed, but
  // that opener manages, as printf is built into the shell.
  setenv("PATH", ("bin:.::" + dir_.path()).c_str(), 1);
  // EXPECT instead of ASSERT, so that a failure still reaches the chdir back to the old folder.
  EXPECT_TRUE(LCFURL::GotoURL("https://example.org/"));
  EXPECT_EQ(Arguments(), "1\nhttps://example.org/\n");
  EXPECT_EQ(chdir(old), 0);
  free(old);
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

TEST(CFURL, GotoURLFailsWhenNoOpenerCanBeStarted) {
  const char* path = getenv("PATH");
  std::string old = path ? path : "";
  qmtest::TempDir empty;
  setenv("PATH", empty.path().c_str(), 1);
  EXPECT_FALSE(LCFURL::GotoURL("https://example.org/"));
  setenv("PATH", old.c_str(), 1);
}

// Appended to on the main thread, which the handler checks, so it needs no lock.
std::vector<std::string> notOpened;
void RecordNotOpened(const char* address) {
  EXPECT_TRUE(LIsMainThread());
  notOpened.push_back(address);
}

TEST_F(FakeOpener, TheMainThreadHearsOfAnAddressThatNothingCouldOpen) {
  TestMainLoop loop;
  notOpened.clear();
  LCFURL::SetNotOpenedHandler(RecordNotOpened);
  // As xdg-open answers: 0 when it handed the address over, 3 when no program takes it.
  const std::string log = dir_.file("log");
  ASSERT_TRUE(qmtest::WriteFile(dir_.file("xdg-open"),
                                "#!/bin/sh\necho \"$1\" >> '" + log + "'\ncase \"$1\" in *fails) exit 3;; esac\n"));
  ASSERT_TRUE(LCFURL::GotoURL("https://example.org/opens"));
  // Gives the successful opener up to 3000 x 10 ms = 30 s to log its address before the failing
  // ones are started.
  for (int i = 0; i < 3000 && qmtest::ReadFile(log).find("opens") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // A page that nobody asked for fails without a word.
  ASSERT_TRUE(LCFURL::GotoURL("https://example.org/quietly-fails", false));
  // True even though this opener exits with 3: the return value tells that it was started, and the
  // failure is reported later through the main loop.
  ASSERT_TRUE(LCFURL::GotoURL("https://example.org/fails"));
  // Waiting here, before PATH changes, fixes the order of the two reports compared below.
  EXPECT_TRUE(loop.RunUntil([] { return !notOpened.empty(); }));
  qmtest::TempDir empty;
  setenv("PATH", empty.path().c_str(), 1);
  EXPECT_FALSE(LCFURL::GotoURL("https://example.org/no-opener"));
  EXPECT_FALSE(LCFURL::GotoURL("https://example.org/quietly-no-opener", false));
  // What is no address to hand over is refused without a word.
  EXPECT_FALSE(LCFURL::GotoURL("ftp://example.org/"));
  EXPECT_TRUE(loop.RunUntil([] { return notOpened.size() >= 2; }));
  // Runs whatever is still queued, so that an unwanted report from a quiet or refused call would
  // show up in the list below.
  loop.RunPending();
  LCFURL::SetNotOpenedHandler(nullptr);
  EXPECT_EQ(notOpened, (std::vector<std::string>{"https://example.org/fails", "https://example.org/no-opener"}));
}

}  // namespace

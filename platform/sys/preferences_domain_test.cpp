/*
 * Runs preferences domains against real files in temporary folders and judges them by what ends up
 * on disk as well as by what their reading calls return. The usual path is to set keys in one
 * domain object, synchronise, then examine the file as raw text, through a Python reader or
 * through a second domain object on the same folder, which has no memory in common with the first
 * and so must load from the file. Forked children play the other processes, with pipes ordering
 * their steps against the parent's. Expected file texts are spelled out in full, so a change of
 * header, escaping or line order fails here.
 */
#include "platform/sys/preferences_domain.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testsupport/test_support.h"

namespace {

using platform::sys::PreferencesDomain;

// Also the file's name inside the folder: the tests derive the settings path, the lock file's name
// and the prefix of temporary files from it.
constexpr const char* kDomain = "com.orvanelabs.qumara";

// The file read back by an independent reader: python's own line splitting and escapes.
std::vector<std::string> PythonReadsFile(const std::string& path) {
  // The path reaches the script on standard input. Splitting each line on tabs into exactly two
  // names makes the script fail if a raw tab was left inside a key or value, and the check for an
  // empty last piece proves that the text ends with a line end.
  return qmtest::PythonLines(R"(
import sys
raw = open(sys.stdin.read(), 'rb').read().split(b'\n')
assert raw[0] == b'# qumara-preferences 1' and raw[-1] == b''
E = {ord('\\'): b'\\', ord('t'): b'\t', ord('n'): b'\n', ord('r'): b'\r'}
def un(s):
    out = bytearray(); i = 0
    while i < len(s):
        if s[i] != 0x5c: out.append(s[i]); i += 1
        elif s[i + 1] == ord('x'): out.append(int(s[i + 2:i + 4], 16)); i += 4
        else: out += E[s[i + 1]]; i += 2
    return bytes(out)
for line in raw[1:-1]:
    k, v = line.split(b'\t')
    print(repr(un(k)) + ' ' + repr(un(v)))
)",
                             path);
}

TEST(PreferencesDomain, FileHoldsAnyTextOnePerLineReadableByAnIndependentReader) {
  qmtest::TempDir dir;
  {
    // This subfolder does not exist yet, so the domain has to create it; the 0700 check below
    // looks at that new folder.
    PreferencesDomain domain(dir.path() + "/orvanelabs", kDomain);
    domain.Set("EffectPresets/", "EffectPresets");
    // The keys and values between them need every kind of escape: CR and LF here, then a tab in a
    // key, a backslash, and control bytes that have no short form. The UTF-8 bytes of the last
    // value must pass unescaped.
    domain.Set("Section/__Password", "AAAA\r\nBBBB\r\n");
    domain.Set("Tab\tKey", "back\\slash\x01\x7f");
    domain.Set("Settings/Name", "\xc3\xa9t\xc3\xa9");
    ASSERT_TRUE(domain.Synchronize());
  }
  std::string path = dir.path() + "/orvanelabs/" + kDomain;
  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(stat((dir.path() + "/orvanelabs").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  std::vector<std::string> lines = PythonReadsFile(path);
  // These are Python's printed byte strings, hence the doubled backslashes. The order is that of
  // the file, not of the Set calls: "Settings/Name" was set last but precedes "Tab\tKey".
  std::vector<std::string> expected = {
      "b'EffectPresets/' b'EffectPresets'",
      "b'Section/__Password' b'AAAA\\r\\nBBBB\\r\\n'",
      "b'Settings/Name' b'\\xc3\\xa9t\\xc3\\xa9'",
      "b'Tab\\tKey' b'back\\\\slash\\x01\\x7f'",
  };
  EXPECT_EQ(lines, expected);

  PreferencesDomain again(dir.path() + "/orvanelabs", kDomain);
  std::string value;
  ASSERT_TRUE(again.Get("Section/__Password", &value));
  EXPECT_EQ(value, "AAAA\r\nBBBB\r\n");
  EXPECT_FALSE(again.Get("section/__password", &value)) << "keys themselves keep their case";
  // Only the file and its lock file are left in the folder.
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(dir.path() + "/orvanelabs"))
    names.push_back(entry.path().filename().string());
  // A directory iterator promises no order, so the names are sorted before the comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{kDomain, std::string(kDomain) + ".lock"}));
}

TEST(PreferencesDomain, PrefixEnumerationIgnoresCaseAndListsInCaseInsensitiveOrder) {
  qmtest::TempDir dir;
  PreferencesDomain domain(dir.path(), kDomain);
  // The list is out of order and mixes cases on purpose. "rec" and "Record/x" are there as near
  // misses: they begin with "rec" but not with "rec/".
  for (const char* key : {"Rec/c/", "Rec/b/Value", "Rec/A/", "REC/b/", "rec", "Record/x", "Other/a", "rEC/Zz"})
    domain.Set(key, "1");
  EXPECT_EQ(domain.CopyKeysWithPrefix("rec/"),
            (std::vector<std::string>{"Rec/A/", "REC/b/", "Rec/b/Value", "Rec/c/", "rEC/Zz"}));
  // "rec" comes first as the shortest, and "Record/x" last because '/' (0x2F) sorts before 'o'.
  // "REC/b/" precedes "Rec/b/Value" since, with case folded, it is a prefix of it.
  EXPECT_EQ(domain.CopyKeysWithPrefix("Rec"),
            (std::vector<std::string>{"rec", "Rec/A/", "REC/b/", "Rec/b/Value", "Rec/c/", "rEC/Zz", "Record/x"}));
  EXPECT_TRUE(domain.CopyKeysWithPrefix("Recz").empty());
  EXPECT_EQ(domain.CopyKeyList().size(), 8u);
  EXPECT_TRUE(domain.Remove("rec"));
  EXPECT_FALSE(domain.Remove("rec"));
}

// Two processes, each writing its own keys with a synchronisation after every write.
TEST(PreferencesDomain, TwoProcessesWritingDifferentKeysLoseNeitherWrite) {
  qmtest::TempDir dir;
  // A starting gate: nothing is ever written to this pipe. Each child blocks in read until the
  // last write end is closed, and then gets 0 for end of file.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  constexpr int kWrites = 150;
  std::vector<pid_t> children;
  for (int child = 0; child < 2; ++child) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Without this the child would hold a write end itself and its read would never see the end
      // of file.
      close(go[1]);
      char start;
      if (read(go[0], &start, 1) != 0) _exit(3);
      // Built after the fork, so each child has a domain object, and with it a lock descriptor, of
      // its own.
      PreferencesDomain domain(dir.path(), kDomain);
      for (int i = 0; i < kWrites; ++i) {
        domain.Set("Writer" + std::to_string(child) + "/Key" + std::to_string(i), std::to_string(i));
        if (!domain.Synchronize()) _exit(1);
      }
      // _exit skips the destructors and exit handlers copied from the parent, so the child does
      // not destroy its copy of dir or carry on with the parent's tests.
      _exit(0);
    }
    children.push_back(pid);
  }
  close(go[0]);
  close(go[1]);  // both start at once
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  PreferencesDomain domain(dir.path(), kDomain);
  for (int child = 0; child < 2; ++child) {
    std::vector<std::string> keys = domain.CopyKeysWithPrefix("Writer" + std::to_string(child) + "/");
    // Each synchronisation may replace the whole file, so a writer that failed to merge the
    // other's keys would drop them and leave fewer than 150.
    EXPECT_EQ(keys.size(), size_t(kWrites)) << child;
  }
}

// The hook is a plain function pointer that receives only a descriptor, so the pipe's write end
// has to reach it through a global. Only the forked child sets it.
int gKillPipe = -1;

// Reports that the write is half done and then never returns, so the child cannot get as far as
// the rename before the parent kills it.
void StopHalfWay(int) {
  char c = 'h';
  if (write(gKillPipe, &c, 1) != 1) _exit(4);
  for (;;) pause();
}

TEST(PreferencesDomain, WriterKilledInTheMiddleOfASynchronisationLeavesThePreviousFileWhole) {
  qmtest::TempDir dir;
  std::string path = dir.file(kDomain);
  {
    PreferencesDomain domain(dir.path(), kDomain);
    // About 105,000 bytes of text. The child later sets the same keys to values of the same
    // length, so old and new files have equal sizes and only comparing the content can tell them
    // apart.
    for (int i = 0; i < 2000; ++i) domain.Set("Old/Key" + std::to_string(i), std::string(40, 'o'));
    ASSERT_TRUE(domain.Synchronize());
  }
  std::string before = qmtest::ReadFile(path);
  int halfway[2];
  ASSERT_EQ(pipe(halfway), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(halfway[0]);
    gKillPipe = halfway[1];
    PreferencesDomain::SetHalfWrittenHookForTesting(StopHalfWay);
    PreferencesDomain domain(dir.path(), kDomain);
    for (int i = 0; i < 2000; ++i) domain.Set("Old/Key" + std::to_string(i), std::string(40, 'n'));
    domain.Synchronize();
    // Reached only if the hook did not stop the child. Exiting closes its write end, so the
    // parent's read returns 0 and the test fails instead of hanging.
    _exit(5);
  }
  // The parent must drop its own write end, or the read below would wait for ever if the child
  // died early.
  close(halfway[1]);
  char c = 0;
  ASSERT_EQ(read(halfway[0], &c, 1), 1) << "the writer never reached the middle of its write";
  close(halfway[0]);
  kill(pid, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status));

  EXPECT_EQ(qmtest::ReadFile(path), before);
  size_t leftovers = 0;
  // rfind with position 0 is a test for "starts with". The leading dot leaves the settings file
  // and its lock file out of the count.
  for (auto& entry : std::filesystem::directory_iterator(dir.path()))
    leftovers += entry.path().filename().string().rfind("." + std::string(kDomain) + ".", 0) == 0;
  EXPECT_EQ(leftovers, 1u) << "the killed writer's half-written temporary file";

  // The lock died with the writer; the next writer goes ahead and clears what it left.
  PreferencesDomain domain(dir.path(), kDomain);
  std::string value;
  ASSERT_TRUE(domain.Get("Old/Key1999", &value));
  EXPECT_EQ(value, std::string(40, 'o'));
  domain.Set("New", "1");
  ASSERT_TRUE(domain.Synchronize());
  leftovers = 0;
  for (auto& entry : std::filesystem::directory_iterator(dir.path()))
    leftovers += entry.path().filename().string().rfind("." + std::string(kDomain) + ".", 0) == 0;
  EXPECT_EQ(leftovers, 0u);
}

TEST(PreferencesDomain, AnotherProcessesChangeIsTakenInAtSynchronisation) {
  qmtest::TempDir dir;
  PreferencesDomain mine(dir.path(), kDomain);
  mine.Set("Mine", "1");
  ASSERT_TRUE(mine.Synchronize());
  PreferencesDomain theirs(dir.path(), kDomain);
  theirs.Set("Theirs", "2");
  // Remove returns true only if this second domain has loaded "Mine" from the file, so the
  // assertion also proves that it read the first one's write.
  ASSERT_TRUE(theirs.Remove("Mine"));
  ASSERT_TRUE(theirs.Synchronize());
  // Nothing is pending in this domain now, so the call can only take in the other's addition and
  // removal.
  ASSERT_TRUE(mine.Synchronize());
  std::string value;
  EXPECT_TRUE(mine.Get("Theirs", &value));
  EXPECT_EQ(value, "2");
  EXPECT_FALSE(mine.Contains("Mine"));
}

TEST(PreferencesDomain, DamagedLinesAreSkippedAndKeptAsideAndALaterFormatIsNeverOverwritten) {
  qmtest::TempDir dir;
  std::string path = dir.file(kDomain);
  // Two lines are good but out of order. The others fail in three ways: no tab, the unknown escape
  // \q, and a last line without a line end, which is dropped although it has a key and a value.
  std::string damaged = "# qumara-preferences 1\nGood\t1\nno tab here\nBad\\q\tescape\nAlso\tgood\ncut\tlast";
  ASSERT_TRUE(qmtest::WriteFile(path, damaged));
  {
    PreferencesDomain domain(dir.path(), kDomain);
    EXPECT_EQ(domain.CopyKeyList(), (std::vector<std::string>{"Also", "Good"}));
    domain.Set("Added", "2");
    ASSERT_TRUE(domain.Synchronize());
  }
  EXPECT_EQ(qmtest::ReadFile(path + ".damaged"), damaged);
  EXPECT_EQ(qmtest::ReadFile(path), "# qumara-preferences 1\nAdded\t2\nAlso\tgood\nGood\t1\n");

  std::string later = "# qumara-preferences 2\nwhatever\tthe future holds\n";
  ASSERT_TRUE(qmtest::WriteFile(path, later));
  PreferencesDomain domain(dir.path(), kDomain);
  domain.Set("Mine", "1");
  EXPECT_FALSE(domain.Synchronize());
  EXPECT_EQ(qmtest::ReadFile(path), later);
  std::string value;
  EXPECT_TRUE(domain.Get("Mine", &value)) << "the change stays in memory";
}

// Far larger than any settings file: not read (every process would hold it in memory),
// and set aside whole at the first write.
TEST(PreferencesDomain, AFileOfMoreThan64MiBIsNotReadButSetAsideAsDamaged) {
  qmtest::TempDir dir;
  std::string path = dir.file(kDomain);
  // A well-formed file of 67,108,892 bytes, 28 more than 64 MiB, so its size alone keeps it from
  // being read.
  std::string huge = "# qumara-preferences 1\nKey\t" + std::string((size_t(64) << 20), 'x') + "\n";
  ASSERT_TRUE(qmtest::WriteFile(path, huge));
  {
    PreferencesDomain domain(dir.path(), kDomain);
    EXPECT_FALSE(domain.Contains("Key"));
    EXPECT_TRUE(domain.CopyKeyList().empty());
    domain.Set("Fresh", "1");
    ASSERT_TRUE(domain.Synchronize());
  }
  EXPECT_EQ(std::filesystem::file_size(path + ".damaged"), huge.size());
  EXPECT_EQ(qmtest::ReadFile(path), "# qumara-preferences 1\nFresh\t1\n");
  PreferencesDomain reread(dir.path(), kDomain);
  EXPECT_EQ(reread.CopyKeyList(), std::vector<std::string>{"Fresh"});
}

TEST(PreferencesDomain, TheFolderIsKeptPrivateAndAnotherUsersFileIsSetAsideUnread) {
  qmtest::TempDir dir;
  const std::string folder = dir.file("orvanelabs");
  ASSERT_EQ(mkdir(folder.c_str(), 0777), 0);
  // mkdir's mode is cut by the umask; chmod makes the folder really open to everyone.
  ASSERT_EQ(chmod(folder.c_str(), 0777), 0);
  const std::string path = folder + "/" + kDomain;
  const std::string planted = "# qumara-preferences 1\nPasswordKey\tplanted\n";
  ASSERT_TRUE(qmtest::WriteFile(path, planted));
  // Another user's file: root can make one; others cannot, and only the folder is tried.
  const bool foreign = geteuid() == 0 && chown(path.c_str(), 65534, 65534) == 0;
  {
    PreferencesDomain domain(folder, kDomain);
    EXPECT_EQ(domain.Contains("PasswordKey"), !foreign);
    struct stat st{};
    // Looked at before any Set or Synchronize: the lookup above must already have closed the
    // folder.
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    domain.Set("Fresh", "1");
    ASSERT_TRUE(domain.Synchronize());
  }
  // Skipping only here lets the folder checks run for ordinary users too.
  if (!foreign) GTEST_SKIP() << "another user's file needs root to be made";
  EXPECT_EQ(qmtest::ReadFile(path + ".foreign"), planted);
  EXPECT_EQ(qmtest::ReadFile(path), "# qumara-preferences 1\nFresh\t1\n");
  struct stat st{};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The new file belongs to the writer, so it was created afresh and not written into the planted
  // one.
  EXPECT_EQ(st.st_uid, geteuid());
}

TEST(PreferencesDomain, WritesThroughALinkedFileKeepTheLink) {
  qmtest::TempDir dir;
  std::filesystem::create_directories(dir.path() + "/elsewhere");
  std::string real = dir.path() + "/elsewhere/settings";
  // An empty file counts as whole with no settings, so the write need not set anything aside.
  ASSERT_TRUE(qmtest::WriteFile(real, ""));
  std::filesystem::create_symlink(real, dir.file(kDomain));
  PreferencesDomain domain(dir.path(), kDomain);
  domain.Set("Key", "value");
  ASSERT_TRUE(domain.Synchronize());
  // Renaming the new file onto the link's own path would have replaced the link by a regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file(kDomain)));
  EXPECT_EQ(qmtest::ReadFile(real), "# qumara-preferences 1\nKey\tvalue\n");
}

TEST(PreferencesDomain, ThreadsShareOneDomain) {
  qmtest::TempDir dir;
  PreferencesDomain domain(dir.path(), kDomain);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&domain, t] {
      for (int i = 0; i < 40; ++i) {
        std::string key = "T" + std::to_string(t) + "/" + std::to_string(i);
        domain.Set(key, "v");
        // The results are ignored inside the threads; the count below, taken by a fresh domain
        // from the file alone, shows whether all 4 * 40 keys arrived.
        domain.Synchronize();
        std::string value;
        domain.Get(key, &value);
        domain.CopyKeysWithPrefix("T");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  PreferencesDomain reread(dir.path(), kDomain);
  EXPECT_EQ(reread.CopyKeyList().size(), 160u);
}

}  // namespace

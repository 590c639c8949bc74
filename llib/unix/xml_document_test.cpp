/*
 * Runs LXMLDocument against real files in a temporary folder: a round trip from UTF-16, the ways a
 * load can fail, and loads ended by a stop request. Outside tools take part, iconv to make the
 * input and xmllint to judge the output. The failure test reuses one document and one error buffer
 * from case to case, so its messages also show that a later load replaces what an earlier one
 * left.
 */
#include "llib/unix/xml_document.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "llib/unix/open_file.h"
#include "testsupport/test_support.h"

namespace {

// Requests a stop from the call numbered stopAt on. The count keeps rising, so once the answer is
// true it stays true, also for the last check that Load makes after parsing.
struct StopAfter : LProcessInterface {
  int calls = 0, stopAt;
  explicit StopAfter(int n) : stopAt(n) {}
  bool IsToStop() override { return ++calls >= stopAt; }
  int ProcessWait(unsigned) override { return 0; }
  int ProcessWaitSignal(const LSignalObjectRef&, unsigned) override { return 2; }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup&, unsigned) override { return 2; }
};

TEST(XMLDocument, LoadsFilesWithByteOrderMarksAndSavesThemFormatted) {
  qmtest::TempDir dir;
  const std::string path = dir.file("in.xml");
  // UTF-16 with its mark, as other programs write it.
  auto converted = qmtest::RunTool({"iconv", "-f", "UTF-8", "-t", "UTF-16"},
                                   "<?xml version=\"1.0\"?><Root><Item value=\"\xC3\xA9t\xC3\xA9\"/></Root>");
  ASSERT_EQ(converted.exitCode, 0);
  ASSERT_TRUE(qmtest::WriteFile(path, converted.out));
  // Old text in the buffer shows that a load without errors empties it.
  char error[260] = "stale";
  LXMLDocument document;
  ASSERT_EQ(document.LoadFromFile(path.c_str(), error), kLProcessCompleted);
  EXPECT_STREQ(error, "");

  const std::string out = dir.file("out.xml");
  {
    // The block destroys the writer before the file is read back and given to xmllint.
    LWriteFile file(out.c_str());
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(document.SaveToFileFormatted(file));
  }
  EXPECT_EQ(qmtest::ReadFile(out), "<?xml version=\"1.0\"?>\n<Root>\n\t<Item value=\"\xC3\xA9t\xC3\xA9\"/>\n</Root>\n");
  auto lint = qmtest::RunTool({"xmllint", "--noout", out});
  EXPECT_EQ(lint.exitCode, 0) << lint.err;
}

TEST(XMLDocument, FileFailuresGiveTheirMessages) {
  qmtest::TempDir dir;
  char error[260] = "";
  LXMLDocument document;
  const std::string missing = dir.file("missing.xml");
  EXPECT_EQ(document.LoadFromFile(missing.c_str(), error), kLProcessFailed);
  EXPECT_EQ(error, "File does not exist: " + missing);

  // 300 MB without writing them: refused by size before anything is read.
  const std::string huge = dir.file("huge.xml");
  int fd = open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // Twenty times 300,000,000 is 6,000,000,000, above the 4 GiB cap, so the refusal does not depend
  // on how much memory the machine has.
  ASSERT_EQ(ftruncate(fd, 300LL * 1000 * 1000), 0);
  close(fd);
  EXPECT_FALSE(LXMLDocument::IsEnoughMemToLoadFile(huge.c_str()));
  EXPECT_EQ(document.LoadFromFile(huge.c_str(), error), kLProcessFailed);
  EXPECT_EQ(error, "Not enough memory available to load " + huge);

  const std::string unreadable = dir.file("locked.xml");
  ASSERT_TRUE(qmtest::WriteFile(unreadable, "<a/>"));
  chmod(unreadable.c_str(), 0);
  // A user such as root can read the file even with mode 0; the case is then left out.
  if (access(unreadable.c_str(), R_OK) != 0) {
    EXPECT_EQ(document.LoadFromFile(unreadable.c_str(), error), kLProcessFailed);
    EXPECT_EQ(error, "Cannot open xml file: " + unreadable);
  }

  // What is no plain file cannot be read, and nothing waits for a pipe's writer; an
  // empty file is an empty document.
  const std::string fifo = dir.file("pipe.xml"), empty = dir.file("empty.xml");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(qmtest::WriteFile(empty, ""));
  for (const std::string& path : {fifo, dir.path(), empty}) {
    LXMLDocument loaded;
    // The old tree is there so that the empty file has something to replace: its load must leave a
    // root without children.
    loaded.LoadFromBuffer("<old/>", error);
    LProcessResult result = kLProcessCompleted;
    EXPECT_TRUE(qmtest::ReturnsWithoutAWriter(fifo, [&] {
      result = loaded.LoadFromFile(path.c_str(), error);
    })) << path;
    if (path == empty) {
      EXPECT_EQ(result, kLProcessCompleted);
      EXPECT_STREQ(error, "");
      EXPECT_TRUE(loaded.GetRoot().GetChildren().IsEmpty());
    } else {
      EXPECT_EQ(result, kLProcessFailed) << path;
      EXPECT_EQ(error, "Cannot open xml file: " + path);
    }
  }

  // Parse errors leave the result alone; the first one is reported.
  const std::string broken = dir.file("broken.xml");
  ASSERT_TRUE(qmtest::WriteFile(broken, "<a>\n<b></a>"));
  EXPECT_EQ(document.LoadFromFile(broken.c_str(), error), kLProcessCompleted);
  // The second line, "<b></a>", has seven characters, so column 8 is the place just behind the
  // wrong end tag.
  EXPECT_STREQ(error, "Ln 2, Col 8: Element <b> should be terminated with </b>, was with a. Check you have "
                      "terminated your element properly.");
  EXPECT_NE(document.GetRoot().GetElement("a"), nullptr);
}

TEST(XMLDocument, AStopRequestEndsTheLoadWithAPartialTree) {
  qmtest::TempDir dir;
  std::string text = "<r>";
  for (int i = 0; i < 2000; ++i) text += "<i n='" + std::to_string(i) + "'/>";
  text += "</r>";
  const std::string path = dir.file("long.xml");
  ASSERT_TRUE(qmtest::WriteFile(path, text));
  char error[260];
  LXMLDocument document;
  // The first question comes before the file is read, so the tree stays empty. The error buffer
  // has not been written at that point and is not looked at.
  StopAfter early(1);
  EXPECT_EQ(document.LoadFromFile(early, path.c_str(), error), kLProcessStopped);
  EXPECT_EQ(document.GetRoot().GetFirstChild(), nullptr);

  // Load itself asks twice before it parses, so the fourth question comes during parsing at the
  // earliest. By then some items are in the tree, and 2000 are enough that the stop comes before
  // the last one.
  StopAfter during(4);
  EXPECT_EQ(document.LoadFromFile(during, path.c_str(), error), kLProcessStopped);
  EXPECT_STREQ(error, "");
  const LXMLElement* r = document.GetRoot().GetElement("r");
  ASSERT_NE(r, nullptr);
  int items = 0;
  for (LXMLElement::ConstNamedElementIterator it(*r, "i"); it.IsValid(); it.Next()) ++items;
  EXPECT_GT(items, 0);
  EXPECT_LT(items, 2000);
}

}  // namespace

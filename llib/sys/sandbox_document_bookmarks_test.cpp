/*
 * Checks that LSandboxDocumentBookmarkManager keeps one document per slot and an on/off access
 * state per recorded file. The first two tests pass plain path strings to the manager; the last
 * makes real files in a temporary directory, because what it checks rests on a file's creation
 * time. Each test builds its own manager, so no record passes from one to the next.
 */
#include "llib/sys/sandbox_document_bookmarks.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "llib/unix/file.h"
#include "testsupport/test_support.h"

namespace {

TEST(SandboxDocumentBookmarks, DocumentsPerSlot) {
  LSandboxDocumentBookmarkManager files(2);
  EXPECT_FALSE(files.HasDocument(0));
  EXPECT_TRUE(files.SetDocument("/p/a.qmj", 0));
  EXPECT_TRUE(files.SetDocument("/p/autosave.qmj", 1));
  // Two slots are numbered 0 and 1, so slot 2 is the first one out of range.
  EXPECT_FALSE(files.SetDocument("/p/x.qmj", 2));
  EXPECT_FALSE(files.SetDocument(nullptr, 0));
  EXPECT_TRUE(files.SetDocument("/p/b.qmj", 0));
  EXPECT_STREQ(files.GetDocument(0), "/p/b.qmj");
  EXPECT_STREQ(files.GetDocument(1), "/p/autosave.qmj");
  EXPECT_STREQ(files.GetDocument(-1), "");
}

TEST(SandboxDocumentBookmarks, AccessIsSwitchedForRecordedFilesOnly) {
  LSandboxDocumentBookmarkManager files(1);
  files.AddFile("/m/a.mov");
  files.AddFile("/m/b.wav");
  // An empty path is not recorded, so the count below stays at 2.
  files.AddFile("");
  EXPECT_EQ(files.GetFileCount(), 2u);
  EXPECT_TRUE(files.IsFileEnabled("/m/a.mov"));
  files.EnableAllFiles(false);
  EXPECT_FALSE(files.IsFileEnabled("/m/a.mov"));
  EXPECT_TRUE(files.EnableFile("/m/b.wav", true));
  // Switching on an unrecorded path fails and must not record it either, which the IsFileRecorded
  // check below confirms.
  EXPECT_FALSE(files.EnableFile("/m/c.png", true));
  EXPECT_FALSE(files.EnableFile(nullptr, true));
  EXPECT_TRUE(files.IsFileEnabled("/m/b.wav"));
  EXPECT_FALSE(files.IsFileRecorded("/m/c.png"));
  files.DeleteAllFiles(true);
  EXPECT_EQ(files.GetFileCount(), 0u);
  EXPECT_FALSE(files.IsFileEnabled("/m/b.wav"));
}

TEST(SandboxDocumentBookmarks, TheSameFileAgainIsNoChangeButAFileMadeAnewIs) {
  qmtest::TempDir dir;
  const std::string project = dir.file("Holiday.qmj");
  ASSERT_TRUE(qmtest::WriteFile(project, "v1"));
  LSandboxDocumentBookmarkManager files(2);
  struct Step {
    std::string path;
    int slot;
    bool changes;
  };
  // The comparison is made per slot: the project counts as new in slot 1 although slot 0 holds it,
  // and it counts as new in slot 0 again once another file has replaced it there.
  for (const Step& step : {Step{project, 0, true}, Step{project, 0, false},
                           Step{project, 1, true}, Step{dir.file("Other.qmj"), 0, true}, Step{project, 0, true}}) {
    SCOPED_TRACE(step.path + " in slot " + std::to_string(step.slot));
    EXPECT_EQ(files.SetDocument(step.path.c_str(), step.slot), step.changes);
  }
  // Removed and saved again at the same path: creation times count in whole seconds, and
  // the file system's clock may lag the wall clock, so it is saved again until its time
  // differs.
  long before = 0;
  ASSERT_TRUE(LFile::GetFileCreateTime(before, project.c_str()));
  long after = before;
  for (int tries = 0; tries < 100 && after == before; ++tries) {
    usleep(50000);
    ASSERT_EQ(unlink(project.c_str()), 0);
    ASSERT_TRUE(qmtest::WriteFile(project, "v2"));
    ASSERT_TRUE(LFile::GetFileCreateTime(after, project.c_str()));
  }
  // Without two different times the next call would rightly return false, so this tells a clock
  // that did not move from an error in the manager.
  ASSERT_NE(after, before);
  EXPECT_TRUE(files.SetDocument(project.c_str(), 0));
  EXPECT_STREQ(files.GetDocument(0), project.c_str());
  // The replacement took over the new creation time as well, so the same call is no change again.
  EXPECT_FALSE(files.SetDocument(project.c_str(), 0));
}

}  // namespace

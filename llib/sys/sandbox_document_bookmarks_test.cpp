#include "llib/sys/sandbox_document_bookmarks.h"

#include <gtest/gtest.h>

namespace {

TEST(SandboxDocumentBookmarks, DocumentsPerSlot) {
  LSandboxDocumentBookmarkManager files(2);
  EXPECT_FALSE(files.HasDocument(0));
  EXPECT_TRUE(files.SetDocument("/p/a.qmj", 0));
  EXPECT_TRUE(files.SetDocument("/p/autosave.qmj", 1));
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
  files.AddFile("");
  EXPECT_EQ(files.GetFileCount(), 2u);
  EXPECT_TRUE(files.IsFileEnabled("/m/a.mov"));
  files.EnableAllFiles(false);
  EXPECT_FALSE(files.IsFileEnabled("/m/a.mov"));
  EXPECT_TRUE(files.EnableFile("/m/b.wav", true));
  EXPECT_FALSE(files.EnableFile("/m/c.png", true));
  EXPECT_FALSE(files.EnableFile(nullptr, true));
  EXPECT_TRUE(files.IsFileEnabled("/m/b.wav"));
  EXPECT_FALSE(files.IsFileRecorded("/m/c.png"));
  files.DeleteAllFiles(true);
  EXPECT_EQ(files.GetFileCount(), 0u);
  EXPECT_FALSE(files.IsFileEnabled("/m/b.wav"));
}

}  // namespace

#include "llib/unix/folder_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// The files of a folder and its sub-folders in name order; links count only as files
// inside it, and none of them leads the walk out of it or round.
TEST(FolderFiles, TheFilesInsideAndNoLinkOutOrRound) {
  qmtest::TempDir dir, outside;
  const std::string root = dir.file("media");
  ASSERT_EQ(mkdir(root.c_str(), 0755), 0);
  ASSERT_EQ(mkdir((root + "/sub").c_str(), 0755), 0);
  for (const char* name : {"b.mp4", "a.mp4", "sub/c.png"}) ASSERT_TRUE(qmtest::WriteFile(root + "/" + name, "x"));
  ASSERT_TRUE(qmtest::WriteFile(outside.file("far.mp4"), "x"));
  ASSERT_EQ(mkdir(outside.file("tree").c_str(), 0755), 0);
  ASSERT_TRUE(qmtest::WriteFile(outside.file("tree/deep.mp4"), "x"));
  struct Link {
    const char* target;
    const char* name;
  } links[] = {
      {"a.mp4", "near.mp4"},          // a file inside: counted
      {"", "far.mp4"},                // a file outside: not
      {"", "tree"},                   // a folder outside: not walked
      {"..", "up"},                   // the folder above: not walked
      {".", "self"},                  // the folder itself: no walk round
      {"loop1", "loop2"},             // a loop of links
      {"loop2", "loop1"},
      {"gone.mp4", "dangling.mp4"},   // a file that is not there
  };
  for (const Link& link : links) {
    const std::string target = link.target[0] ? link.target : outside.file(link.name);
    ASSERT_EQ(symlink(target.c_str(), (root + "/" + link.name).c_str()), 0) << link.name;
  }
  std::vector<std::string> paths;
  EXPECT_EQ(LListFolderFiles(root.c_str(), 100, &paths), 4u);
  EXPECT_EQ(paths, (std::vector<std::string>{root + "/a.mp4", root + "/b.mp4", root + "/near.mp4",
                                             root + "/sub/c.png"}));
  // Counting stops one past the limit, and lists no more than it.
  paths.clear();
  EXPECT_EQ(LListFolderFiles(root.c_str(), 2, &paths), 3u);
  EXPECT_EQ(paths.size(), 2u);
  EXPECT_EQ(LListFolderFiles(root.c_str(), 0, nullptr), 1u);
  EXPECT_EQ(LListFolderFiles((root + "/a.mp4").c_str(), 10, nullptr), 0u) << "not a folder";
  EXPECT_EQ(LListFolderFiles(dir.file("none").c_str(), 10, nullptr), 0u);
}

}  // namespace

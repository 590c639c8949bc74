// What the file manager is asked to show for each kind of path: a folder by its first
// file, never by a sub-folder or a link inside it.
#include "llib/gui/reveal_in_file_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/file_manager_reveal.h"
#include "testsupport/test_support.h"

namespace {

namespace fs = std::filesystem;

// The file manager call is replaced by one that records the URIs, so each case can check that
// exactly one item was asked for and which.
TEST(RevealInFinder, AFolderIsShownByItsFirstFile) {
  qmtest::TempDir dir;
  std::vector<std::string> asked;
  platform::ui::test::SetShowItemsCall([&asked](const std::string& uri) {
    asked.push_back(uri);
    return true;
  });
  struct Case {
    const char* what;
    std::function<std::string()> make;  // the path to reveal
    std::string shown;                  // relative to the temporary folder
  };
  // The cases run in this order in one temporary folder: the first creates a.mp4, the target of
  // the links made later.
  const Case cases[] = {
      {"a file",
       [&] {
         qmtest::WriteFile(dir.file("a.mp4"), "x");
         return dir.file("a.mp4");
       },
       "a.mp4"},
      {"a folder's first file by name",
       [&] {
         // The sub-folder 000 sorts before both images, and 000002.png is created before
         // 000001.png, so neither plain name order nor creation order gives the expected file.
         fs::create_directories(dir.file("seq/000"));
         qmtest::WriteFile(dir.file("seq/000002.png"), "x");
         qmtest::WriteFile(dir.file("seq/000001.png"), "x");
         symlink(dir.file("a.mp4").c_str(), dir.file("seq/0link").c_str());
         return dir.file("seq");
       },
       "seq/000001.png"},
      {"an empty folder",
       [&] {
         fs::create_directories(dir.file("empty"));
         return dir.file("empty");
       },
       "empty"},
      {"a folder of folders and links",
       [&] {
         // With no plain file inside, the folder itself is shown.
         fs::create_directories(dir.file("nested/inner"));
         symlink(dir.file("a.mp4").c_str(), dir.file("nested/link.mp4").c_str());
         return dir.file("nested");
       },
       "nested"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    asked.clear();
    LRevealInFinder(c.make().c_str());
    EXPECT_EQ(asked, std::vector<std::string>{"file://" + dir.file(c.shown)});
  }
  asked.clear();
  LRevealInFinder("");
  LRevealInFinder(nullptr);
  EXPECT_TRUE(asked.empty());
  // The recording call refers to the local vector, so it must not outlive this test.
  platform::ui::test::SetShowItemsCall(nullptr);
}

}  // namespace

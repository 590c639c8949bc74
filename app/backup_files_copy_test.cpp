/*
 * Checks the path rule on its own with a table of cases, then runs a whole copy between folders
 * holding links that lead outside. The result is judged both by the list of refused paths and by a
 * separate walk over the files on disk.
 */
#include "app/backup_files_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

TEST(BackupFilesCopy, RelativePathsThatLeaveTheFolderAreRefused) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {{"clip.mov", true},    {"Video/clip.mov", true}, {"../x", false},         {"/etc/passwd", false},
               {"a/../../x", false},  {"a//b", false},          {"", false},             {"./clip.mov", false},
               {"..", false},         {"a/..", false},          {"..clip.mov", true}};
  // "..clip.mov" passes because only a whole part equal to ".." is refused, not a name that starts
  // with two dots.
  for (const Case& c : cases)
    EXPECT_EQ(QMIsSafeBackupRelativePath(c.path), c.safe) << c.path;
}

TEST(BackupFilesCopy, ACraftedProjectCopiesNothingOutsideEitherFolder) {
  qmtest::TempDir dir;
  const std::string from = dir.file("backup"), to = dir.file("copy"), outside = dir.file("outside");
  for (const std::string& folder : {from, from + "/Video", outside})
    mkdir(folder.c_str(), 0755);
  std::ofstream(from + "/Video/clip.mov") << "clip";
  std::ofstream(dir.file("x")) << "secret";
  std::ofstream(outside + "/y") << "secret";
  // A link inside the backup folder that leads out of it, and one the copy's tree would follow.
  ASSERT_EQ(symlink(outside.c_str(), (from + "/out").c_str()), 0);
  mkdir(to.c_str(), 0755);
  ASSERT_EQ(symlink(outside.c_str(), (to + "/Audio").c_str()), 0);
  std::ofstream(from + "/link.mov") << "";
  unlink((from + "/link.mov").c_str());
  ASSERT_EQ(symlink(dir.file("x").c_str(), (from + "/link.mov").c_str()), 0);
  // In the source Audio is a real folder, so "Audio/a.wav" can be refused only because of the link
  // in the destination.
  mkdir((from + "/Audio").c_str(), 0755);
  std::ofstream(from + "/Audio/a.wav") << "sound";

  QMBackupFilesCopy copy{from, to, {"Video/clip.mov", "../x", "/etc/passwd", "out/y", "link.mov", "Audio/a.wav"}};
  // Refused paths do not make the copy fail, and they are listed in the order they were given.
  EXPECT_TRUE(QMCopyBackupFiles(copy));
  EXPECT_EQ(copy.refused, (std::vector<std::string>{"../x", "/etc/passwd", "out/y", "link.mov", "Audio/a.wav"}));

  const std::vector<std::string> walked = qmtest::PythonLines(R"(
import os, sys
for root in sys.stdin.read().split('\n'):
    for top, folders, files in os.walk(root):
        for name in sorted(files):
            print(os.path.relpath(os.path.join(top, name), os.path.dirname(root)))
)", to + "\n" + outside);
  // os.walk does not enter linked folders and only files are printed, so the Audio link itself is
  // absent. A sound written through it would appear as "outside/a.wav".
  EXPECT_EQ(walked, (std::vector<std::string>{"copy/Video/clip.mov", "outside/y"}));
}

}  // namespace

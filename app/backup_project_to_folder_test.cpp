/*
 * Backs up small projects of generated media into a temporary directory, then checks the files on
 * disk, the reported steps and the paths in the written project file. Media writes a file and
 * imports it into the fixture's project, and Process then runs the backup over that project. Cases
 * that depend on file modes go through RunAsNobody, whose job runs in a child, so the parent
 * judges them by the returned number and the folder's contents, not by the backup object's fields.
 */
#include "app/backup_project_to_folder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "project/media_import.h"
#include "project/project_file_test_support.h"
#include "project/project_file_verifier.h"
#include "testsupport/test_support.h"

namespace {

std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  // The iterator throws for a missing folder, so an empty listing also shows that the folder
  // exists.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

// The paths the verifier reads from the clip records of a project file.
std::vector<std::string> ClipPaths(const std::string& project) {
  std::vector<std::string> paths;
  const std::vector<std::string> lines = qmtest::VerifyProjectFile(project);
  EXPECT_FALSE(lines.empty());
  if (!lines.empty()) EXPECT_EQ(lines[0], "checksum ok");
  for (const std::string& line : lines) {
    if (line.rfind("clip|", 0) != 0) continue;
    const size_t at = line.find("|path=");
    // The marker is six characters long. In "clip|path=a.mov|x" it is found at 4, the value starts
    // at 10 and the next bar is at 15, giving a length of 5. Without a closing bar the length is
    // huge and substr stops at the line's end.
    if (at != std::string::npos) paths.push_back(line.substr(at + 6, line.find('|', at + 6) - at - 6));
  }
  return paths;
}

class BackupProjectToFolder : public ::testing::Test {
protected:
  BackupProjectToFolder() { project.InitFirstData(); }

  // A video file with its sound, as the fake import reads it.
  std::string Media(const std::string& name, size_t padding = 0) {
    const std::string path = dir.file(name);
    // The first line takes 18 bytes, so a padding of 1000 makes a file of 1018 bytes.
    EXPECT_TRUE(qmtest::WriteFile(path, "video 60000 sound\n" + std::string(padding, 'x')));
    qmtest::FakeMediaImporter importer;
    qmtest::RecordingProcess process;
    QMProcessAddMediaFile add(project, importer, path.c_str(), 0, 0, 0);
    EXPECT_EQ(Process(process, add), kLProcessCompleted);
    return path;
  }
  // Runs as nobody in a child, where modes hold even for root: the job's result, 8 when its
  // error was not the one expected, or -1.
  int RunAsNobody(QMProcessBackupProjectToFolder& backup, const std::string& error) {
    chmod(qmtest::TestRoot().c_str(), 0711);
    chmod(dir.path().c_str(), 0755);
    return qmtest::RunUnderFileSizeLimit(RLIM_INFINITY, [&] {
      // The group goes first, because a process that has given up root may no longer change it. A
      // 9 tells that the change of user failed.
      if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 9;
      qmtest::RecordingProcess process;
      const LProcessResult result = Process(process, backup);
      return process.error == error ? int(result) : 8;
    });
  }

  qmtest::TempDir dir;
  QMProject project;
};

TEST_F(BackupProjectToFolder, TheMediaAndOneMebibyteMustFitTheDriveAndTheStepsAreTold) {
  const std::string a = Media("a.mov", 1000), b = Media("b.mov", 3000);
  const uint64_t sizes = std::filesystem::file_size(a) + std::filesystem::file_size(b);
  const std::string folder = dir.file("backup");
  // The files hold 1018 and 3018 bytes, so 1052612 free bytes are refused and one more is enough:
  // the free space must exceed the sum.
  uint64_t free = sizes + 1048576;
  QMProcessBackupProjectToFolder backup(project, folder, "trip");
  // Captured by reference, so raising the variable later changes the answer for the second run of
  // the same backup.
  backup.freeSpace = [&free](const char*) { return free; };
  qmtest::RecordingProcess refused;
  EXPECT_EQ(Process(refused, backup), kLProcessFailed);
  EXPECT_EQ(refused.error, "You do not have enough free space on the selected drive to backup this project.");
  EXPECT_TRUE(Listing(folder).empty());

  free += 1;
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, backup), kLProcessCompleted);
  EXPECT_EQ(process.error, "");
  EXPECT_EQ(process.statuses, (std::vector<std::string>{"0 Checking project files...", "0 Backing up: a.mov",
                                                         "0 Backing up: b.mov", "0 Backing up project file.",
                                                         "0 Completed backing up."}));
  EXPECT_EQ(Listing(folder), (std::vector<std::string>{"a.mov", "b.mov", "trip.qmj"}));
  EXPECT_EQ(process.progress.back(), 1.0);
  EXPECT_TRUE(std::is_sorted(process.progress.begin(), process.progress.end()));
  // The private copy names its own files again once the project file is written.
  for (const QMClip& clip : project.GetCurrentData()->clips) {
    // Searching backwards from position 0 tests the start of the path alone; npos means it does
    // not lie in the backup folder.
    if (clip.IsClipFile()) EXPECT_EQ(std::string(static_cast<const QMClipFile&>(clip).GetFilePath()).rfind(dir.path() + "/backup", 0), std::string::npos);
  }
}

TEST_F(BackupProjectToFolder, AFileThatCannotBeReadIsListedAndTheOthersAreBackedUp) {
  const std::string a = Media("a.mov"), b = Media("b.mov"), c = Media("c.mov");
  chmod(b.c_str(), 0);
  const std::string folder = dir.file("backup");
  mkdir(folder.c_str(), 0777);
  // The umask may have narrowed the mode given to mkdir, and nobody needs write access here.
  chmod(folder.c_str(), 0777);
  QMProcessBackupProjectToFolder backup(project, folder, "trip");
  EXPECT_EQ(RunAsNobody(backup, "Failed to backing up file: " + b), kLProcessFailed);
  EXPECT_EQ(Listing(folder), (std::vector<std::string>{"a.mov", "c.mov", "trip.qmj"}));
  EXPECT_EQ(qmtest::ReadFile(folder + "/a.mov"), qmtest::ReadFile(a));
  // Each file is named by its video and its sound, by name alone as backups store them; the
  // one not copied keeps its own name, which opening the backup then asks about.
  std::vector<std::string> paths = ClipPaths(folder + "/trip.qmj");
  std::sort(paths.begin(), paths.end());
  EXPECT_EQ(paths, (std::vector<std::string>{"a.mov", "a.mov", "b.mov", "b.mov", "c.mov", "c.mov"}));
}

TEST_F(BackupProjectToFolder, AFolderThatCannotBeWrittenGetsNoPartialProjectFile) {
  const std::string folder = dir.file("backup");
  mkdir(folder.c_str(), 0555);
  chmod(folder.c_str(), 0555);
  QMProcessBackupProjectToFolder backup(project, folder, "trip");
  // Media added after the backup was constructed still counts, since the backup holds the project
  // by reference.
  Media("a.mov");
  EXPECT_EQ(RunAsNobody(backup, "Project file failed being written."), kLProcessFailed);
  EXPECT_TRUE(Listing(folder).empty());
}

}  // namespace

/*
 * Saves real files in a temporary folder and interrupts or refuses the save at different points.
 * One test forks a child, kills it in mid write and then saves again over what is left; the other
 * stops a save through the process interface and aims further saves at unusable paths. Both
 * compare the target's bytes with what it held before.
 */
#include "project/project_file_write.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "project/project.h"
#include "project/project_checksum.h"
#include "project/project_file_test_support.h"
#include "testsupport/test_support.h"

namespace {

// A signed project text of about n bytes; the marker tells two of them apart.
LStringLongTemplate<char> BigText(size_t n, const char* marker) {
  std::string body = "version=10\nhindex=1\n";
  // Whole filler lines are added until n is reached, so the body can pass n by part of one line,
  // and the checksum line comes on top.
  std::string filler = std::string("note=") + marker + std::string(200, 'x') + "\n";
  while (body.size() < n) body += filler;
  LStringLongTemplate<char> text(body.c_str());
  QMAppendProjectChecksumLine(text);
  return text;
}

// Announces on a pipe when half the file is written, then waits to be killed.
class StallHalfWay : public LProcessInterfaceVoid {
public:
  explicit StallHalfWay(int fd) : fd_(fd) {}
  void SetProgress(double fraction) override {
    if (fraction < 0.5 || announced_) return;
    announced_ = true;
    char byte = 1;
    if (write(fd_, &byte, 1) != 1) _exit(3);
    // pause() returns after a handled signal, so the loop keeps the child waiting until it is
    // killed.
    for (;;) pause();
  }

private:
  int fd_;
  bool announced_ = false;
};

TEST(ProjectFileWrite, AWriterKilledInTheMiddleLeavesThePreviousFileWhole) {
  qmtest::TempDir dir;
  std::string path = dir.file("Holiday.qmj");
  LStringLongTemplate<char> first = BigText(4 << 20, "first");
  {
    QMProjectFileWrite write(path.c_str(), first);
    qmtest::RecordingProcess process;
    ASSERT_EQ(Process(process, write), kLProcessCompleted) << process.error;
  }
  LStringLongTemplate<char> second = BigText(4 << 20, "second");
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipeFds[0]);
    StallHalfWay stall(pipeFds[1]);
    QMProjectFileWrite write(path.c_str(), second);
    Process(stall, write);
    // _exit runs neither the destructor of dir nor exit handlers, so the child cannot clean up
    // what the parent still uses.
    _exit(4);  // never reached: the parent kills it half way
  }
  // With this copy of the write end closed, a child that dies early gives end of file: read
  // returns 0 and the assertion fails instead of hanging.
  close(pipeFds[1]);
  char byte = 0;
  ASSERT_EQ(read(pipeFds[0], &byte, 1), 1);
  close(pipeFds[0]);
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

  std::string kept = qmtest::ReadFile(path);
  EXPECT_EQ(kept, std::string(first.GetString()));
  EXPECT_TRUE(QMProject::IsChecksumValid(kept.c_str(), 10));

  // The next save after the crash goes through.
  QMProjectFileWrite write(path.c_str(), second);
  qmtest::RecordingProcess process;
  ASSERT_EQ(Process(process, write), kLProcessCompleted);
  EXPECT_EQ(qmtest::ReadFile(path), std::string(second.GetString()));
}

TEST(ProjectFileWrite, AFailedOrStoppedSaveKeepsTheOldFileAndSaysSo) {
  qmtest::TempDir dir;
  std::string path = dir.file("Trip.qmj");
  qmtest::WriteFile(path, "old content\n");
  LStringLongTemplate<char> text = BigText(100000, "new");

  QMProjectFileWrite stopped(path.c_str(), text);
  qmtest::RecordingProcess stopping;
  // The first three stop tests answer "go on" and the fourth, 4 > 3, stops the save.
  stopping.stopAfter = 3;
  EXPECT_EQ(Process(stopping, stopped), kLProcessStopped);
  EXPECT_EQ(stopping.error, "");
  EXPECT_EQ(qmtest::ReadFile(path), "old content\n");
  EXPECT_EQ(stopping.statuses.front(), "0 Saving Trip.qmj");

  // In turn: a folder that does not exist, a path that is itself a folder, and an empty path.
  for (std::string nowhere : {dir.file("no folder/Trip.qmj"), dir.path(), std::string()}) {
    QMProjectFileWrite failed(nowhere.c_str(), text);
    qmtest::RecordingProcess process;
    EXPECT_EQ(Process(process, failed), kLProcessFailed) << nowhere;
    EXPECT_EQ(process.error, "Could not save the project file.") << nowhere;
  }
  EXPECT_EQ(qmtest::ReadFile(path), "old content\n");
  // Nothing of the failed saves is left beside the file.
  int entries = 0;
  LFile::FolderIteratorAllFiles all(dir.path().c_str());
  do {
    // Only Trip.qmj should be counted; a temporary file left behind would make it 2.
    if (!all.IsDotFolder()) ++entries;
  } while (all.Next());
  EXPECT_EQ(entries, 1);
}

}  // namespace

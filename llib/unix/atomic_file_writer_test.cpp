/*
 * Saves small files in a temporary folder and checks three things from outside: the target's
 * content, its permission bits and the number of folder entries, which gives away a temporary file
 * that was left or removed too early. Locks and links are tried within one process. Saves that are
 * killed or still running need a real second process, which SaveInChild forks and two pipes keep
 * in step with the test.
 */
#include "llib/unix/atomic_file_writer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "llib/unix/file.h"
#include "llib/unix/open_file.h"
#include "testsupport/test_support.h"

namespace {

// Whatever IsDotFolder reports is left out, so a folder with one saved file counts 1, and 2 while
// a save of that file is open.
int CountEntries(const std::string& folder) {
  int n = 0;
  LFile::FolderIteratorAllFiles it(folder.c_str());
  for (; it.IsOpen(); it.Next())
    if (!it.IsDotFolder()) ++n;
  return n;
}

// A file that stat cannot find gives 0, which matches none of the modes expected below.
mode_t ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(AtomicFileWriter, TheTargetChangesOnlyOnCommit) {
  qmtest::TempDir dir;
  std::string path = dir.file("project.qmj");
  ASSERT_TRUE(qmtest::WriteFile(path, "old version"));
  {
    LAtomicFileWriter writer(path.c_str());
    ASSERT_TRUE(writer.IsOpen());
    writer.Write("new", 3);
    EXPECT_EQ(qmtest::ReadFile(path), "old version");
    EXPECT_EQ(CountEntries(dir.path()), 2) << "the temporary file lies beside the target";
    EXPECT_TRUE(writer.Commit());
  }
  EXPECT_EQ(qmtest::ReadFile(path), "new");
  EXPECT_EQ(CountEntries(dir.path()), 1);

  {
    LAtomicFileWriter writer(path.c_str());
    writer.Write("abandoned", 9);
  }  // never committed: as a crash or a failed save leaves it
  EXPECT_EQ(qmtest::ReadFile(path), "new");
  EXPECT_EQ(CountEntries(dir.path()), 1);

  // This writer lives to the end of the test, so the count of 1 below shows that the refused
  // Commit itself removed the temporary file, not the destructor.
  LAtomicFileWriter failed(path.c_str());
  failed.Write("half", 4);
  failed.NoteWriteFailed();
  EXPECT_FALSE(failed.Commit());
  EXPECT_EQ(qmtest::ReadFile(path), "new");
  EXPECT_EQ(CountEntries(dir.path()), 1);
}

TEST(AtomicFileWriter, ASaveIsRefusedWhileAnotherOpenHoldsTheFile) {
  qmtest::TempDir dir;
  std::string path = dir.file("settings");
  ASSERT_TRUE(qmtest::WriteFile(path, "kept"));
  {
    // The reader's lock lasts to the end of this block. LSaveFileAtomically waits 0 ms for it, so
    // the refusal comes at once.
    LReadFile reader(path.c_str());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_FALSE(LSaveFileAtomically(path.c_str(), "x", 1));
  }
  EXPECT_EQ(qmtest::ReadFile(path), "kept");
  EXPECT_TRUE(LSaveFileAtomically(path.c_str(), "x", 1));
  EXPECT_EQ(qmtest::ReadFile(path), "x");
  EXPECT_FALSE(LSaveFileAtomically(dir.file("missing/settings").c_str(), "x", 1));
  EXPECT_FALSE(LSaveFileAtomically(dir.path().c_str(), "x", 1)) << "a folder is no file to replace";
}

TEST(AtomicFileWriter, ModesOfNewAndReplacedFiles) {
  qmtest::TempDir dir;
  // The mask belongs to the whole process, so it is fixed for known results and put back before
  // the modes are compared.
  mode_t old = umask(022);
  std::string document = dir.file("doc"), secret = dir.file("secret"), shared = dir.file("shared");
  EXPECT_TRUE(LSaveFileAtomically(document.c_str(), "a", 1));
  EXPECT_TRUE(LSaveFileAtomically(secret.c_str(), "a", 1, LAtomicFileWriter::kModePrivate));
  ASSERT_TRUE(qmtest::WriteFile(shared, "a"));
  // The bits are set by chmod because the mask would cut them at creation: 0664 & ~022 = 0644.
  chmod(shared.c_str(), 0664);
  EXPECT_TRUE(LSaveFileAtomically(shared.c_str(), "b", 1));
  chmod(document.c_str(), 0644);
  EXPECT_TRUE(LSaveFileAtomically(document.c_str(), "b", 1, LAtomicFileWriter::kModePrivate));
  umask(old);
  EXPECT_EQ(ModeOf(secret), 0600u);
  EXPECT_EQ(ModeOf(shared), 0664u) << "a replaced file keeps its permissions";
  EXPECT_EQ(ModeOf(document), 0600u) << "a private save makes the file private";
}

TEST(AtomicFileWriter, ALinkedTargetIsSavedWhereTheLinkPoints) {
  qmtest::TempDir dir;
  std::string real = dir.file("real.qmj"), link = dir.file("link.qmj");
  ASSERT_TRUE(qmtest::WriteFile(real, "old"));
  // The link's text is relative and counts from the link's own folder, not from the folder the
  // test runs in.
  ASSERT_EQ(symlink("real.qmj", link.c_str()), 0);
  EXPECT_TRUE(LSaveFileAtomically(link.c_str(), "new", 3));
  EXPECT_EQ(qmtest::ReadFile(real), "new");
  // lstat looks at the link itself; stat would follow it and could not tell a kept link from one
  // replaced by a regular file.
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A save in a child process: opens, writes, says so on `ready`, then commits once a byte
// comes on `go` (exit status 0 when the commit succeeded).
pid_t SaveInChild(const std::string& path, int ready[2], int go[2]) {
  // The parent returns at once with the child's number, or -1 when fork failed. The child leaves
  // only through _exit, so no destructor of the test objects it copied runs there, and each
  // failing step has its own status.
  pid_t pid = fork();
  if (pid != 0) return pid;
  close(ready[0]);
  close(go[1]);
  LAtomicFileWriter writer(path.c_str());
  if (!writer.IsOpen()) _exit(2);
  writer.Write("from the child", 14);
  if (write(ready[1], "r", 1) != 1) _exit(3);
  char c;
  // The writer stays open with its temporary file while the child blocks here.
  if (read(go[0], &c, 1) != 1) _exit(4);
  _exit(writer.Commit() ? 0 : 1);
}

TEST(AtomicFileWriter, ASaveKilledHalfWayLeavesNothingOnceTheNextSaveRan) {
  qmtest::TempDir dir;
  std::string project = dir.file("project.qmj"), movie = dir.file("movie.mov");
  ASSERT_TRUE(qmtest::WriteFile(project, "old version"));
  int ready[2], go[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(go), 0);
  char c = 0;

  pid_t killed = SaveInChild(project, ready, go);
  ASSERT_GE(killed, 0);
  // The byte comes after the child's write, so the kill falls between writing and Commit.
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  kill(killed, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(killed, &status, 0), killed);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(qmtest::ReadFile(project), "old version");
  EXPECT_EQ(CountEntries(dir.path()), 2) << "the killed save's temporary file";

  // A save of a new file still running in another process keeps its temporary.
  pid_t running = SaveInChild(movie, ready, go);
  ASSERT_GE(running, 0);
  ASSERT_EQ(read(ready[0], &c, 1), 1);
  // The project, the killed save's temporary file and the running one's; movie.mov itself does not
  // exist yet.
  EXPECT_EQ(CountEntries(dir.path()), 3);

  EXPECT_TRUE(LSaveFileAtomically(project.c_str(), "new version", 11));
  EXPECT_EQ(qmtest::ReadFile(project), "new version");
  EXPECT_EQ(CountEntries(dir.path()), 2) << "the project and the running save's temporary";
  // The child found no movie.mov when it opened its save, so it holds no lock on the target and
  // this save goes through. The project, the new movie and the child's temporary file make 3.
  EXPECT_TRUE(LSaveFileAtomically(movie.c_str(), "mine", 4));
  EXPECT_EQ(CountEntries(dir.path()), 3);

  // The first child died without reading from this pipe, so the byte is for the second. Its Commit
  // renames over "mine": the last commit wins and the count falls from 3 to 2.
  ASSERT_EQ(write(go[1], "g", 1), 1);
  ASSERT_EQ(waitpid(running, &status, 0), running);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(qmtest::ReadFile(movie), "from the child");
  EXPECT_EQ(CountEntries(dir.path()), 2);
  for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

}  // namespace

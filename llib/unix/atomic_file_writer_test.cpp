#include "llib/unix/atomic_file_writer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "llib/unix/file.h"
#include "testsupport/test_support.h"

namespace {

int CountEntries(const std::string& folder) {
  int n = 0;
  LFile::FolderIteratorAllFiles it(folder.c_str());
  for (; it.IsOpen(); it.Next())
    if (!it.IsDotFolder()) ++n;
  return n;
}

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
  mode_t old = umask(022);
  std::string document = dir.file("doc"), secret = dir.file("secret"), shared = dir.file("shared");
  EXPECT_TRUE(LSaveFileAtomically(document.c_str(), "a", 1));
  EXPECT_TRUE(LSaveFileAtomically(secret.c_str(), "a", 1, LAtomicFileWriter::kModePrivate));
  ASSERT_TRUE(qmtest::WriteFile(shared, "a"));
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
  ASSERT_EQ(symlink("real.qmj", link.c_str()), 0);
  EXPECT_TRUE(LSaveFileAtomically(link.c_str(), "new", 3));
  EXPECT_EQ(qmtest::ReadFile(real), "new");
  struct stat st;
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

}  // namespace

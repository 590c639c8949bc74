/*
 * Checks the folder-and-file record stores on real files. The tests write through a list and
 * compare the .dat file as plain text, or plant a file and let the list work on it, so the stored
 * form is checked apart from the code that reads it. Merging is tried with two records in one
 * process and then with two processes. A bound record saves itself when it goes out of scope, so
 * scopes and the Bind(nullptr) calls decide when files are written.
 */
#include "llib/unix/file_store.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

std::string Get(const LRecord& record, const char* name) {
  char buffer[260];
  record.GetString(name, "<none>", buffer);
  return buffer;
}

// The store is built from dir's path, so dir must stay declared before it. File looks in
// "Presets", so the lists here need that name.
struct Store : ::testing::Test {
  qmtest::TempDir dir;
  LFileStoreDataStore store{dir.path().c_str()};
  std::string File(const char* name) { return dir.file(std::string("Presets/") + name); }
};

TEST_F(Store, RecordsAreFilesOfTheirEncodedNames) {
  LFileStoreListBase list(store, "Presets");
  EXPECT_TRUE(LFile::IsFolder(dir.file("Presets").c_str()));
  {
    LRecord record;
    list.OpenAlways(record, "My preset/1");
    EXPECT_STREQ(record.GetStoredName(), "");
    record.SetString("a", "x y");
    record.SetString("b", "p&q");
  }  // saved on the way out
  // In the text the & inside a value becomes %26, so it can't be taken for the one that parts the
  // fields.
  EXPECT_EQ(qmtest::ReadFile(File("My%20preset%2F1.dat")), "a=x%20y&b=p%26q");

  LRecord record;
  ASSERT_TRUE(list.Open(record, "My preset/1"));
  EXPECT_STREQ(record.GetStoredName(), "My preset/1");
  EXPECT_EQ(Get(record, "b"), "p&q");
  // The record was bound by the Open above. A failed Open unbinds it, so nothing is later saved
  // under a name that was not found.
  EXPECT_FALSE(list.Open(record, "missing"));
  EXPECT_FALSE(record.IsBound());
}

TEST_F(Store, UnnamedRecordsTakeTheFirstFreeNumber) {
  LFileStoreListBase list(store, "Presets");
  // The second pass finds 1.dat taken and moves on to 2.
  for (const char* expected : {"1", "2"}) {
    LRecord record;
    list.OpenAlways(record, "");
    record.SetString("k", expected);
    ASSERT_TRUE(list.Save(record));
    EXPECT_STREQ(record.GetName(), expected);
    EXPECT_STREQ(record.GetStoredName(), expected);
  }
  EXPECT_EQ(qmtest::ReadFile(File("1.dat")), "k=1");
  EXPECT_EQ(qmtest::ReadFile(File("2.dat")), "k=2");
}

TEST_F(Store, RenamingMovesTheFileUnlessTheNameIsTaken) {
  LFileStoreListBase list(store, "Presets");
  LRecord record;
  list.OpenAlways(record, "old");
  record.SetString("a", "1");
  ASSERT_TRUE(list.Save(record));
  record.SetName("new");
  ASSERT_TRUE(list.Save(record));
  EXPECT_FALSE(LFile::TestFileExists(File("old.dat").c_str()));
  EXPECT_EQ(qmtest::ReadFile(File("new.dat")), "a=1");
  EXPECT_STREQ(record.GetStoredName(), "new");

  // Another record's file is never replaced: this save goes to the stored name.
  ASSERT_TRUE(qmtest::WriteFile(File("taken.dat"), "other=1"));
  // The stored name is still "new", so the save first tries to move new.dat to taken.dat, is
  // refused, and writes new.dat.
  record.SetName("taken");
  record.SetString("a", "2");
  ASSERT_TRUE(list.Save(record));
  EXPECT_EQ(qmtest::ReadFile(File("taken.dat")), "other=1");
  EXPECT_EQ(qmtest::ReadFile(File("new.dat")), "a=2");
  EXPECT_STREQ(record.GetStoredName(), "new");
}

TEST_F(Store, SavesMergeWithWhatOthersSavedMeanwhile) {
  LFileStoreListBase list(store, "Presets");
  ASSERT_TRUE(qmtest::WriteFile(File("p.dat"), "a=0&b=0&c=0"));
  LRecord first, second;
  ASSERT_TRUE(list.Open(first, "p"));
  // Both are opened before either is saved, so second still holds a=0 when it saves. Only its
  // changed field b may go over the file's value; a=1 has to survive and also reach second itself.
  ASSERT_TRUE(list.Open(second, "p"));
  first.SetString("a", "1");
  ASSERT_TRUE(list.Save(first));
  second.SetString("b", "2");
  ASSERT_TRUE(list.Save(second));
  EXPECT_EQ(qmtest::ReadFile(File("p.dat")), "a=1&b=2&c=0");
  EXPECT_EQ(Get(second, "a"), "1");
}

TEST_F(Store, TwoProcessesWritingDifferentFieldsKeepBoth) {
  LFileStoreListBase list(store, "Presets");
  ASSERT_TRUE(qmtest::WriteFile(File("shared.dat"), ""));
  // Each round opens a fresh record and changes one field, while the other process may save
  // between the Open and the Save. A save that wrote back its old copy of the other field could
  // leave that one below 40.
  auto writeField = [&](const char* field) {
    for (int i = 1; i <= 40; ++i) {
      LRecord record;
      if (!list.Open(record, "shared")) return false;
      record.SetInt(field, i);
      if (!list.Save(record)) return false;
    }
    return true;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // _exit skips the destructors and gtest's own ending in the child; otherwise its copy of dir
  // could remove the folder while the parent still works in it.
  if (child == 0) _exit(writeField("child") ? 0 : 1);
  EXPECT_TRUE(writeField("parent"));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  LRecord record;
  ASSERT_TRUE(list.Open(record, "shared"));
  EXPECT_EQ(record.GetInt("child", 0), 40);
  EXPECT_EQ(record.GetInt("parent", 0), 40);
}

TEST_F(Store, ARecordThatCannotBeWrittenIsAFailure) {
  LFileStoreListBase list(store, "Presets");
  // A folder where the record's file would be cannot be opened for writing, root or not.
  ASSERT_EQ(mkdir(File("blocked.dat").c_str(), 0755), 0);
  LRecord record;
  list.OpenAlways(record, "blocked");
  record.SetString("a", "1");
  EXPECT_FALSE(list.Save(record));
  // Unbound by hand, so that the record does not try the failing save again when it is destroyed.
  record.Bind(nullptr);

  // A store made without a folder gives a list without one, and Save returns false at its first
  // test.
  LFileStoreDataStore nowhere;
  LFileStoreListBase unplaced(nowhere, "Presets");
  LRecord loose;
  unplaced.OpenAlways(loose, "x");
  loose.SetString("a", "1");
  EXPECT_FALSE(unplaced.Save(loose));
  loose.Bind(nullptr);
}

TEST(FileStoreAppFolder, ListsLiveInTheProgramsDataFolder) {
  LFileStoreDataStoreAppFolder store;
  // The folder is wherever the system's data folder lies, so only the program's part of the path
  // is checked.
  EXPECT_NE(std::string(store.GetFolder()).find("/Qumara"), std::string::npos) << store.GetFolder();
  LDataStoreList<LFileStoreDataStoreAppFolder, LRecord> list(store, "ComputerPresets");
  EXPECT_TRUE(LFile::IsFolder(list.GetFolder()));
}

}  // namespace

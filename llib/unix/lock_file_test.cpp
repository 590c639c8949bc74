#include "llib/unix/lock_file.h"

#include <gtest/gtest.h>

#include <string>

#include "testsupport/test_support.h"

namespace {

TEST(LockFile, OneHolderPerDocumentAndTheFileGoesWithIt) {
  qmtest::TempDir dir;
  std::string document = dir.file("film.qmj");
  std::string lock = dir.file("film.lck");
  {
    LLockFile first;
    ASSERT_TRUE(first.Lock(document.c_str()));
    EXPECT_TRUE(first.IsHeld());
    EXPECT_STREQ(first.GetPath(), lock.c_str());
    EXPECT_TRUE(LFile::TestFileExists(lock.c_str()));
    LLockFile second;
    EXPECT_FALSE(second.Lock(document.c_str())) << "held by another open";
    EXPECT_FALSE(qmtest::RunTool({"flock", "-n", lock, "true"}).exitCode == 0) << "and seen by another process";

    // Taking another document lets go of the first.
    ASSERT_TRUE(first.Lock(dir.file("other.qmj").c_str()));
    EXPECT_FALSE(LFile::TestFileExists(lock.c_str()));
    EXPECT_TRUE(second.Lock(document.c_str()));
  }
  EXPECT_FALSE(LFile::TestFileExists(lock.c_str()));
  EXPECT_FALSE(LFile::TestFileExists(dir.file("other.lck").c_str()));
}

TEST(LockFile, ADocumentWhoseLockFileCannotBeMadeCountsAsFree) {
  qmtest::TempDir dir;
  LLockFile lock;
  EXPECT_TRUE(lock.Lock(dir.file("no-such-folder/film.qmj").c_str()));
  EXPECT_FALSE(lock.IsHeld());
}

}  // namespace

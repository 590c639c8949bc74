/*
 * Takes locks on documents in a temporary folder and looks at the lock file from outside: by its
 * presence, through a second LLockFile and through the flock tool. The other tests cover names
 * where no lock file can be made or where something else already stands; there Lock answers true
 * but holds nothing.
 */
#include "llib/unix/lock_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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
    // Each open has its own flock lock, so two objects in one process compete as two programs
    // would.
    EXPECT_FALSE(second.Lock(document.c_str())) << "held by another open";
    EXPECT_FALSE(qmtest::RunTool({"flock", "-n", lock, "true"}).exitCode == 0) << "and seen by another process";

    // Taking another document lets go of the first.
    ASSERT_TRUE(first.Lock(dir.file("other.qmj").c_str()));
    EXPECT_FALSE(LFile::TestFileExists(lock.c_str()));
    // The first holder deleted the file, so this makes a new one; both go when the block ends.
    EXPECT_TRUE(second.Lock(document.c_str()));
  }
  EXPECT_FALSE(LFile::TestFileExists(lock.c_str()));
  EXPECT_FALSE(LFile::TestFileExists(dir.file("other.lck").c_str()));
}

TEST(LockFile, ADocumentWhoseLockFileCannotBeMadeCountsAsFree) {
  qmtest::TempDir dir;
  LLockFile lock;
  // Opening the lock file creates no parent folder, so it fails, which is not the same as being
  // held elsewhere.
  EXPECT_TRUE(lock.Lock(dir.file("no-such-folder/film.qmj").c_str()));
  EXPECT_FALSE(lock.IsHeld());
}

// What another user may plant under the lock file's name in a shared project folder.
TEST(LockFile, WhatIsPlantedUnderItsNameIsNeitherFollowedNorCut) {
  qmtest::TempDir dir;
  const std::string document = dir.file("film.qmj"), lock = dir.file("film.lck");
  const std::string victim = dir.file("notes.txt");
  const std::string content = "fourteen bytes";
  // Each case meets a different check in Lock: the link is refused by the open itself, the second
  // name by its link count of 2, the pipe for not being a regular file.
  const struct {
    const char* what;
    int (*plant)(const char* victim, const char* lock);
  } cases[] = {
      {"a link", [](const char* v, const char* l) { return symlink(v, l); }},
      {"a second name", [](const char* v, const char* l) { return link(v, l); }},
      {"a named pipe", [](const char*, const char* l) { return mkfifo(l, 0600); }},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(qmtest::WriteFile(victim, content));
    ASSERT_EQ(c.plant(victim.c_str(), lock.c_str()), 0) << c.what;
    {
      LLockFile held;
      EXPECT_TRUE(qmtest::ReturnsWithoutAWriter(lock, [&] {
        EXPECT_TRUE(held.Lock(document.c_str())) << c.what;
      })) << c.what;
      EXPECT_FALSE(held.IsHeld()) << c.what;
    }
    // Had Lock cut the file through either name, its 14 bytes would be gone.
    EXPECT_EQ(qmtest::ReadFile(victim), content) << c.what;
    struct stat st;
    // lstat looks at the planted entry itself, not at what a link leads to.
    EXPECT_EQ(lstat(lock.c_str(), &st), 0) << c.what << ": left where it was";
    // Frees the name, as the next case could not be planted over it.
    unlink(lock.c_str());
  }
}

}  // namespace

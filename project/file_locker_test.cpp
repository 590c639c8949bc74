/*
 * Checks the locker against real files, with the flock tool as the outside judge of which locks
 * are in force. One test walks a single thread through locking, refusal and unlocking, one
 * compares long paths that differ in a single letter, and one lets four threads work on the same
 * eight files.
 */
#include "project/file_locker.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "llib/unix/file.h"
#include "testsupport/test_support.h"

namespace {

// What util-linux flock, another process, finds: can it take an exclusive lock now?
bool ExclusiveLockFree(const std::string& path) {
  // With -n flock fails at once instead of waiting; exit code 0 means it got the lock, which ends
  // with the tool.
  return qmtest::RunTool({"flock", "-n", "-x", path, "true"}).exitCode == 0;
}

TEST(FileLocker, HoldsEachPathOnceAndItsLockWhileHeld) {
  qmtest::TempDir dir;
  std::string media = dir.file("beach.mov"), cache = dir.file("cache.dat");
  qmtest::WriteFile(media, "m");
  qmtest::WriteFile(cache, "c");
  LFileLocker locker;
  EXPECT_TRUE(locker.LockFile(media.c_str(), false));
  // The repeated call succeeds without a second entry, so the count stays 1.
  EXPECT_TRUE(locker.LockFile(media.c_str(), false));
  EXPECT_EQ(locker.GetCount(), 1u);
  EXPECT_TRUE(locker.LockFile(cache.c_str(), true));
  EXPECT_EQ(locker.GetCount(), 2u);
  // A reading file holds a shared lock; a shared reading file none.
  EXPECT_FALSE(ExclusiveLockFree(media));
  EXPECT_TRUE(ExclusiveLockFree(cache));
  // Another process can still take a shared lock, which proves that the hold is not exclusive.
  EXPECT_EQ(qmtest::RunTool({"flock", "-n", "-s", media, "true"}).exitCode, 0);

  EXPECT_FALSE(locker.LockFile(dir.file("gone.mov").c_str(), false));
  EXPECT_FALSE(locker.LockFile("", false));
  EXPECT_EQ(locker.GetCount(), 2u);

  locker.UnlockFile(dir.file("other.mov").c_str());
  EXPECT_EQ(locker.GetCount(), 2u);
  locker.UnlockFile(media.c_str());
  EXPECT_FALSE(locker.IsLocked(media.c_str()));
  // Removing the entry closed the file, and the lock went with it.
  EXPECT_TRUE(ExclusiveLockFree(media));
  locker.UnlockAll();
  EXPECT_EQ(locker.GetCount(), 0u);
}

TEST(FileLocker, PathsAreComparedWholeAndCaseSensitively) {
  qmtest::TempDir dir;
  // Longer than the 260 bytes of a short text: the paths differ only past that.
  std::string folder = dir.path() + "/" + std::string(200, 'f') + "/" + std::string(200, 'g');
  // Two nested folders of 200 letters are used because common file systems limit one name to 255
  // bytes.
  ASSERT_TRUE(LFile::CreateFolderTree(folder.c_str()));
  std::string a = folder + "/Clip.mov", b = folder + "/clip.mov";
  qmtest::WriteFile(a, "a");
  qmtest::WriteFile(b, "b");
  LFileLocker locker;
  EXPECT_TRUE(locker.LockFile(a.c_str(), false));
  EXPECT_TRUE(locker.LockFile(b.c_str(), false));
  EXPECT_EQ(locker.GetCount(), 2u);
  locker.UnlockFile(b.c_str());
  EXPECT_TRUE(locker.IsLocked(a.c_str()));
  EXPECT_FALSE(locker.IsLocked(b.c_str()));
}

TEST(FileLocker, WorkersLockAndUnlockAtTheSameTime) {
  qmtest::TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < 8; ++i) {
    paths.push_back(dir.file("f" + std::to_string(i)));
    qmtest::WriteFile(paths.back(), "x");
  }
  LFileLocker locker;
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w) {
    workers.emplace_back([&, w] {
      for (int round = 0; round < 200; ++round) {
        // In round 0 the workers take files 0 to 3, in round 1 files 1 to 4, so they meet on a
        // path only when they drift apart.
        const std::string& path = paths[size_t((w + round) % 8)];
        locker.LockFile(path.c_str(), round % 2 == 0);
        if (round % 3 == 0) locker.UnlockFile(path.c_str());
        if (round % 50 == 49) locker.UnlockAll();
      }
    });
  }
  for (std::thread& t : workers) t.join();
  EXPECT_LE(locker.GetCount(), 8u);
  locker.UnlockAll();
  // An open left behind by a lost race would still hold its shared lock and show up here.
  for (const std::string& path : paths) EXPECT_TRUE(ExclusiveLockFree(path)) << path;
}

}  // namespace

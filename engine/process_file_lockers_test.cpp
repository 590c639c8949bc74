#include "engine/process_file_lockers.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "testsupport/test_support.h"

namespace {

// util-linux flock: exit 1 when the file is held, 0 when an exclusive lock was had.
int ExclusiveProbe(const std::string& path) {
  return qmtest::RunTool({"flock", "-n", "-x", path, "true"}).exitCode;
}

TEST(ProcessFileLockers, OneEachForEveryThreadAndTheirHoldsSeenByFlock) {
  ASSERT_TRUE(qmtest::RequireTool("flock"));
  std::vector<LFileLocker*> seen(16);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i)
    threads.emplace_back([&seen, i] { seen[i] = &(i % 2 ? QMProcessFileLockers::CacheFileLocker() : QMProcessFileLockers::FileLocker()); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::set<LFileLocker*>(seen.begin(), seen.end()),
            (std::set<LFileLocker*>{&QMProcessFileLockers::FileLocker(), &QMProcessFileLockers::CacheFileLocker()}));
  EXPECT_NE(&QMProcessFileLockers::FileLocker(), &QMProcessFileLockers::CacheFileLocker());

  qmtest::TempDir dir;
  const std::string path = dir.file("0AbCdEf.soundData.cache");
  ASSERT_TRUE(qmtest::WriteFile(path, "RIFF"));
  LFileLocker& cache = QMProcessFileLockers::CacheFileLocker();
  ASSERT_EQ(ExclusiveProbe(path), 0);
  ASSERT_TRUE(cache.LockFile(path.c_str(), false));
  EXPECT_EQ(ExclusiveProbe(path), 1);
  cache.UnlockFile(path.c_str());
  EXPECT_EQ(ExclusiveProbe(path), 0);
  // A shared reading file holds no lock: the clearing would take the file as unused.
  ASSERT_TRUE(cache.LockFile(path.c_str(), true));
  EXPECT_EQ(ExclusiveProbe(path), 0);
  cache.UnlockAll();
}

}  // namespace

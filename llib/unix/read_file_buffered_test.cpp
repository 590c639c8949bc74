/*
 * Checks the buffered reader against a copy of the file kept in memory. One test walks through
 * small seeks and the end of the file; the other makes 3000 random steps and compares the count,
 * the bytes and the position with its own bookkeeping.
 */
#include "llib/unix/read_file_buffered.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace {

std::string Pattern(size_t n) {
  std::string bytes(n, 0);
  // The i / 251 term shifts the sequence, which would otherwise repeat every 256 bytes and could
  // hide a read from the wrong offset.
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

TEST(ReadFileBuffered, TellAndRelativeSeeksFollowTheLogicalPosition) {
  qmtest::TempDir dir;
  std::string path = dir.file("data.bin");
  std::string bytes = Pattern(100);
  ASSERT_TRUE(qmtest::WriteFile(path, bytes));
  LReadFileBuffered file(path.c_str());
  char got[10];
  ASSERT_EQ(file.Read(got, 10), 10u);
  EXPECT_EQ(file.Tell64(), 10);
  EXPECT_TRUE(file.SeekOffset64(-5));
  ASSERT_EQ(file.Read(got, 5), 5u);
  EXPECT_EQ(std::string(got, 5), bytes.substr(5, 5));
  EXPECT_EQ(file.GetFileSizeBytes64(), 100u);
  EXPECT_EQ(file.Read(got, 10), 10u);
  // From position 20 this is a move of 75 with 80 bytes unread, so it stays within the buffer.
  EXPECT_TRUE(file.Seek64(95));
  EXPECT_EQ(file.Read(got, 10), 5u) << "short at the end";
  EXPECT_EQ(file.Read(got, 1), 0u);
  // The target would be 100 - 1000 = -900, before the start of the file.
  EXPECT_FALSE(file.SeekOffset64(-1000));
}

// Reads and seeks of every size against the bytes themselves, across buffer refills and
// the direct path for large reads.
TEST(ReadFileBuffered, RandomReadsAndSeeksMatchTheFile) {
  qmtest::TempDir dir;
  std::string path = dir.file("big.bin");
  std::string bytes = Pattern(200000);
  ASSERT_TRUE(qmtest::WriteFile(path, bytes));
  LReadFileBuffered file(path.c_str());
  // A fixed seed makes a failing step repeatable.
  std::mt19937 random(42);
  int64_t at = 0;
  std::vector<char> got(40000);
  for (int step = 0; step < 3000; ++step) {
    switch (random() % 4) {
      case 0: {
        int64_t delta = static_cast<int64_t>(random() % 20000) - 10000;
        if (at + delta < 0) delta = -at;
        ASSERT_TRUE(file.SeekOffset64(delta));
        at += delta;
        break;
      }
      case 1:
        // Up to 99 bytes past the end: such a seek succeeds, and reads from there deliver nothing.
        at = random() % (bytes.size() + 100);
        ASSERT_TRUE(file.Seek64(at));
        break;
      default: {
        // About a third of the reads go up to 39999 bytes, beyond the buffer's 8192; the others
        // stay below 300 and mostly come from the buffer.
        size_t n = random() % 3 == 0 ? random() % 40000 : random() % 300;
        size_t expected = at >= int64_t(bytes.size()) ? 0 : std::min(n, bytes.size() - size_t(at));
        ASSERT_EQ(file.Read(got.data(), n), expected);
        ASSERT_EQ(std::string(got.data(), expected), bytes.substr(size_t(std::min<int64_t>(at, bytes.size())), expected));
        at += int64_t(expected);
      }
    }
    ASSERT_EQ(file.Tell64(), at);
  }
}

}  // namespace

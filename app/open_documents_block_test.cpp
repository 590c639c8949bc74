/*
 * Checks the block by a round trip of two paths and then by damaging that good block in one way at
 * a time, so that each refusal has a narrow cause. The limits of the writing side are tested at
 * their edges.
 */
#include "app/open_documents_block.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The list starts with an entry, so a refusal passes only if the reader has cleared it.
std::vector<std::string> Read(const std::vector<uint8_t>& block, bool& ok) {
  std::vector<std::string> paths{"left over"};
  ok = LReadOpenDocumentsBlock(block.data(), block.size(), paths);
  return paths;
}

TEST(OpenDocumentsBlock, CarriesPathsWholeAndRefusesEveryOtherBlockWhole) {
  // 4095 characters, the longest path that leaves room for its zero.
  const std::string longest(kLOpenDocumentsPathBytes - 1, 'a');
  std::vector<uint8_t> two = LMakeOpenDocumentsBlock({"/videos/a.mp4", longest});
  bool ok = false;
  EXPECT_EQ(Read(two, ok), (std::vector<std::string>{"/videos/a.mp4", longest}));
  EXPECT_TRUE(ok);

  auto withCount = [&two](uint32_t count) {
    std::vector<uint8_t> block = two;
    memcpy(block.data(), &count, sizeof count);
    return block;
  };
  std::vector<uint8_t> unterminated = two;
  // Fills the second buffer only; the first path stays good and must still not come out.
  memset(unterminated.data() + 4 + kLOpenDocumentsPathBytes, 'b', kLOpenDocumentsPathBytes);
  std::vector<uint8_t> emptyPath = two;
  // Byte 4 is the first one after the count, so the first path ends where it begins.
  emptyPath[4] = 0;
  // The length agrees with a count of 129, so the size check alone would let this block through.
  std::vector<uint8_t> tooMany(4 + 129 * kLOpenDocumentsPathBytes, 'c');
  uint32_t count129 = 129;
  memcpy(tooMany.data(), &count129, 4);
  std::vector<uint8_t> trailing = two;
  trailing.push_back(0);
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
  } refused[] = {
      {"count says three", withCount(3)},
      {"count says one", withCount(1)},
      {"count zero", withCount(0)},
      {"count far beyond the block", withCount(0xFFFFFFFFu)},
      {"129 paths", tooMany},
      {"a byte more", trailing},
      {"no zero in a buffer", unterminated},
      {"an empty path", emptyPath},
      {"shorter than the count", {1, 0}},
      {"empty", {}},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.block, ok), std::vector<std::string>{});
    EXPECT_FALSE(ok);
  }
}

TEST(OpenDocumentsBlock, PathsThatWouldBeCutAreNotSent) {
  EXPECT_TRUE(LMakeOpenDocumentsBlock({std::string(kLOpenDocumentsPathBytes, 'a')}).empty());
  EXPECT_TRUE(LMakeOpenDocumentsBlock({}).empty());
  // 128 paths are the most a block takes; one more gives an empty result.
  EXPECT_TRUE(LMakeOpenDocumentsBlock(std::vector<std::string>(129, "a.mp4")).empty());
  EXPECT_FALSE(LMakeOpenDocumentsBlock(std::vector<std::string>(128, "a.mp4")).empty());
}

}  // namespace

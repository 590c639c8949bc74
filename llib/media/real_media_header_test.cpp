/*
 * Builds small heads in memory and checks the offset found for a stream, or the -1.
 */
#include "llib/media/real_media_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// size counts the 8 bytes of name and size too, so it must be at least 8; what follows them is
// zero.
void Chunk(std::vector<uint8_t>& out, const char* name, uint32_t size, uint16_t stream = 0) {
  const size_t at = out.size();
  out.insert(out.end(), name, name + 4);
  for (int shift : {24, 16, 8, 0}) out.push_back(uint8_t(size >> shift));
  out.resize(at + size, 0);
  if (size >= 12) {
    out[at + 10] = uint8_t(stream >> 8);
    out[at + 11] = uint8_t(stream);
  }
}

TEST(RealMediaHeader, TheStreamsDurationFieldIsFoundAndAHeadThatLiesIsRefused) {
  std::vector<uint8_t> head;
  Chunk(head, ".RMF", 18);
  Chunk(head, "PROP", 50);
  Chunk(head, "MDPR", 120, 0);
  Chunk(head, "MDPR", 100, 1);
  Chunk(head, "DATA", 18);
  EXPECT_EQ(LRealMediaStreamDurationOffset(head.data(), head.size(), 0), 18 + 50 + 36);
  EXPECT_EQ(LRealMediaStreamDurationOffset(head.data(), head.size(), 1), 18 + 50 + 120 + 36);
  EXPECT_EQ(LRealMediaStreamDurationOffset(head.data(), head.size(), 2), -1);
  // Cut inside the second stream's chunk, a chunk longer than what follows, no file at all.
  EXPECT_EQ(LRealMediaStreamDurationOffset(head.data(), 18 + 50 + 120 + 30, 1), -1);
  // PROP's size goes from 50 to 255, which still fits in the 288 bytes left. The walk then lands
  // at 273, among the zeros of stream 1's chunk, reads a length of 0 and gives up.
  head[18 + 7] = 0xFF;
  EXPECT_EQ(LRealMediaStreamDurationOffset(head.data(), head.size(), 0), -1);
  EXPECT_EQ(LRealMediaStreamDurationOffset(nullptr, 0, 0), -1);
}

}  // namespace

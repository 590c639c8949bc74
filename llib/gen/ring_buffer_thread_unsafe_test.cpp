/*
 * Checks the counts and the wrapping of the ring. Equal indexes mean empty, so one place stays
 * free to keep a full ring distinct from an empty one.
 */
#include "llib/gen/ring_buffer_thread_unsafe.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

TEST(RingBufferThreadUnsafe, CountsFromNewToFull) {
  LRingBufferThreadUnsafe<int> ring(5);
  EXPECT_EQ(ring.GetSlots(), 6u);
  EXPECT_EQ(ring.GetItemsWriteAvailable(), 5u);
  EXPECT_EQ(ring.GetItemsReadAvailable(), 0u);
  int items[5] = {1, 2, 3, 4, 5};
  ring.Write(items, 5);
  EXPECT_EQ(ring.GetItemsWriteAvailable(), 0u);
  EXPECT_EQ(ring.GetItemsReadAvailable(), 5u);
}

TEST(RingBufferThreadUnsafe, CapacityZeroHoldsNothing) {
  // The single place is the one kept free, so there is room for nothing.
  LRingBufferBytesThreadUnsafe ring(0);
  EXPECT_EQ(ring.GetSlots(), 1u);
  EXPECT_EQ(ring.GetItemsWriteAvailable(), 0u);
  EXPECT_EQ(ring.GetItemsReadAvailable(), 0u);
}

// Every start position and length: items read back in order, the ring empty afterwards
// with both indexes equal wherever they stand.
TEST(RingBufferThreadUnsafe, WritesAcrossTheEndReadBackInOrder) {
  constexpr uint32_t kCapacity = 7;
  // The starts cover all 8 places. From start 6 with n = 5, two items fill places 6 and 7, three
  // go to 0 to 2, and the write index ends at 3.
  for (uint32_t start = 0; start <= kCapacity; ++start) {
    for (unsigned long n = 0; n <= kCapacity; ++n) {
      LRingBufferThreadUnsafe<int> ring(kCapacity);
      ring.SetReadIndex(start);
      ring.SetWriteIndex(start);
      // The input counts up from 100, so a -1 left in out shows an item that was not read.
      std::vector<int> in(n), out(n, -1);
      std::iota(in.begin(), in.end(), 100);
      ring.Write(in.data(), n);
      EXPECT_EQ(ring.GetItemsReadAvailable(), n);
      EXPECT_EQ(ring.GetItemsWriteAvailable(), kCapacity - n);
      ring.Read(out.data(), n);
      EXPECT_EQ(out, in) << "start " << start << " n " << n;
      EXPECT_EQ(ring.GetReadIndex(), ring.GetWriteIndex());
      EXPECT_EQ(ring.GetReadIndex(), (start + n) % (kCapacity + 1));
      EXPECT_EQ(ring.GetItemsReadAvailable(), 0u);
    }
  }
}

}  // namespace

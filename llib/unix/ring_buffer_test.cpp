/*
 * Checks the ring buffer step by step on one thread and then under load between two. Both tests
 * lean on the link between counts and events: a write or read signals an event, and asking for the
 * matching count clears it, so each side counts first and waits only when the count is zero.
 */
#include "llib/unix/ring_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

TEST(RingBuffer, CountingResetsTheEventAWriteSetsAgain) {
  LRingBuffer<int> ring(4);
  EXPECT_EQ(ring.GetItemsReadAvailable(), 0u);
  EXPECT_FALSE(ring.GetDataWrittenEvent().IsSignaled());
  int items[3] = {7, 8, 9};
  ring.Write(items, 3);
  EXPECT_TRUE(ring.GetDataWrittenEvent().IsSignaled());
  EXPECT_EQ(ring.GetItemsReadAvailable(), 3u);
  EXPECT_FALSE(ring.GetDataWrittenEvent().IsSignaled());
  EXPECT_EQ(ring.GetItemsWriteAvailable(), 1u);
  int out[3];
  ring.Read(out, 3);
  EXPECT_TRUE(ring.GetDataReadEvent().IsSignaled());
  EXPECT_EQ(ring.GetItemsWriteAvailable(), 4u);
  EXPECT_FALSE(ring.GetDataReadEvent().IsSignaled());
  EXPECT_EQ(std::vector<int>(out, out + 3), std::vector<int>({7, 8, 9}));
}

// One producer and one consumer move a numbered stream through a small ring in pieces of
// changing length, so nearly every piece crosses the end of the storage at some point.
TEST(RingBuffer, ProducerAndConsumerKeepTheStreamAcrossWrapAround) {
  constexpr uint32_t kCapacity = 61;
  constexpr uint32_t kTotal = 300000;
  LRingBuffer<uint32_t> ring(kCapacity);
  bool inOrder = true;

  std::thread consumer([&] {
    uint32_t expected = 0;
    uint32_t piece[kCapacity];
    while (expected < kTotal) {
      unsigned long ready = ring.GetItemsReadAvailable();
      if (ready == 0) {
        ring.GetDataWrittenEvent().WaitEvent(1000);
        continue;
      }
      // Read pieces run from 1 to 13 items and written ones from 1 to 17, so both fit the 61-item
      // local arrays and the two sides drift out of step.
      unsigned long n = std::min<unsigned long>(ready, 1 + expected % 13);
      ring.Read(piece, n);
      for (unsigned long i = 0; i < n; ++i)
        inOrder = inOrder && piece[i] == expected++;
    }
  });

  uint32_t next = 0;
  uint32_t piece[kCapacity];
  while (next < kTotal) {
    unsigned long room = ring.GetItemsWriteAvailable();
    if (room == 0) {
      ring.GetDataReadEvent().WaitEvent(200);
      continue;
    }
    // The last term trims the final piece so that next stops exactly at kTotal.
    unsigned long n = std::min<unsigned long>({room, 1 + next % 17, kTotal - next});
    for (unsigned long i = 0; i < n; ++i)
      piece[i] = next++;
    ring.Write(piece, n);
  }
  // Joining first makes the consumer's writes to inOrder visible here without a lock.
  consumer.join();
  EXPECT_TRUE(inOrder);
  EXPECT_EQ(ring.GetItemsReadAvailable(), 0u);
  EXPECT_EQ(ring.GetReadIndex(), ring.GetWriteIndex());
}

}  // namespace

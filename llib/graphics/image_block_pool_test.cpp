/*
 * Exercises the block pool directly, through Take and Give, and through LImageBuffer, whose heap
 * store takes a block when it is made and gives it back when it is destroyed. The tests share one
 * process-wide pool, so each begins with Release to count from an empty one. Checks that expect a
 * block back also rely on no more than kLImageBlockPoolIdleSeconds passing between its Give and
 * the next Take.
 */
#include "llib/graphics/image_block_pool.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "llib/graphics/image_buffer.h"

namespace {

// 8,294,416 bytes: the last 16 match what LImageBufferStoreHeap adds to a size for alignment.
constexpr size_t kFrame = size_t(1920) * 1080 * 4 + 16;

TEST(ImageBlockPool, ABlockComesBackOnlyAfterItsOwnerGaveItAndOnlyForItsSize) {
  LImageBlockPool::Release();
  unsigned char* first = LImageBlockPool::Take(kFrame);
  unsigned char* second = LImageBlockPool::Take(kFrame);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);  // both held: two blocks
  std::memset(first, 1, kFrame);
  LImageBlockPool::Give(first, kFrame);
  EXPECT_EQ(LImageBlockPool::KeptBytes(), kFrame);
  // Another size does not get it.
  unsigned char* other = LImageBlockPool::Take(kFrame + 4096);
  EXPECT_NE(other, first);
  EXPECT_EQ(LImageBlockPool::Take(kFrame), first);
  EXPECT_EQ(LImageBlockPool::KeptBytes(), 0u);
  LImageBlockPool::Give(other, kFrame + 4096);
  LImageBlockPool::Give(first, kFrame);
  LImageBlockPool::Give(second, kFrame);
  LImageBlockPool::Release();
  EXPECT_EQ(LImageBlockPool::KeptBytes(), 0u);
}

TEST(ImageBlockPool, SmallBlocksAreNotKeptAndTheKeptBytesStayWithinTheLimit) {
  LImageBlockPool::Release();
  unsigned char* small = LImageBlockPool::Take(4096);
  ASSERT_TRUE(small);
  LImageBlockPool::Give(small, 4096);
  EXPECT_EQ(LImageBlockPool::KeptBytes(), 0u);

  std::vector<unsigned char*> blocks;
  // 134,217,728 / 8,294,416 gives 16 whole blocks, so 20 are made and the last four Gives must
  // each push out the oldest block.
  const size_t count = kLImageBlockPoolKeptBytes / kFrame + 4;
  for (size_t i = 0; i < count; ++i) blocks.push_back(LImageBlockPool::Take(kFrame));
  for (unsigned char* block : blocks) {
    ASSERT_TRUE(block);
    LImageBlockPool::Give(block, kFrame);
    EXPECT_LE(LImageBlockPool::KeptBytes(), kLImageBlockPoolKeptBytes);
  }
  // Eviction stops as soon as the new block fits: 16 blocks stay, 132,710,656 bytes, which is less
  // than one block below the limit.
  EXPECT_GT(LImageBlockPool::KeptBytes(), kLImageBlockPoolKeptBytes - kFrame);
  LImageBlockPool::Release();
}

// Pictures made and let go of on several threads at once, as the stages of an export do:
// no two images ever hold the same block, and what one writes the others never see.
TEST(ImageBlockPool, ImagesOnManyThreadsNeverShareABlock) {
  LImageBlockPool::Release();
  constexpr int kThreads = 4, kRounds = 200, kHeld = 3;
  std::vector<std::thread> threads;
  std::vector<int> faults(kThreads, 0);
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &faults] {
      std::vector<LImageBuffer> held(kHeld);
      for (int round = 0; round < kRounds; ++round) {
        LImageBuffer& image = held[size_t(round % kHeld)];
        // Without this the image would find its own heap store compatible and keep it, and the
        // pool would not be used.
        image.Destroy();
        image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 640, 480));
        if (!image.IsValid()) {
          ++faults[size_t(t)];
          continue;
        }
        // Thread t marks with t * 50 to t * 50 + 49, at most 199, so the value fits a byte and no
        // two threads share one.
        const unsigned char mark = uint8_t(t * 50 + round % 50);
        std::memset(image.GetData(), mark, 640 * 4);
        std::this_thread::yield();
        const unsigned char* row = image.GetData();
        for (int x = 0; x < 640 * 4; ++x)
          if (row[x] != mark) {
            ++faults[size_t(t)];
            break;
          }
      }
    });
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(faults[size_t(t)], 0) << "thread " << t;
  LImageBlockPool::Release();
}

// A store let go of is what the next store of that size gets, without fresh pages.
TEST(ImageBlockPool, APictureOfTheSameSizeReusesTheBlockOfTheOneBefore) {
  LImageBlockPool::Release();
  const LImageFormat format(LPF_B8G8R8A8, 1920, 1080);
  const unsigned char* before;
  {
    LImageBuffer image(format);
    ASSERT_TRUE(image.IsValid());
    before = image.GetData();
  }
  // The aligned address depends only on the block's own address, so the same block gives the same
  // data pointer.
  LImageBuffer next(format);
  EXPECT_EQ(next.GetData(), before);
  LImageBuffer another(format);
  EXPECT_NE(another.GetData(), before);
  LImageBlockPool::Release();
}

}  // namespace

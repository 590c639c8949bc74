#include "llib/graphics/image_block_pool.h"

#include <chrono>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A kept block is out of bounds to everyone, as a freed one would be: a store that
// writes after letting go of its block is still caught.
#define QM_POOL_POISON(block, bytes) ASAN_POISON_MEMORY_REGION(block, bytes)
#define QM_POOL_UNPOISON(block, bytes) ASAN_UNPOISON_MEMORY_REGION(block, bytes)
#else
#define QM_POOL_POISON(block, bytes) ((void)(block), (void)(bytes))
#define QM_POOL_UNPOISON(block, bytes) ((void)(block), (void)(bytes))
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Kept {
  unsigned char* block;
  size_t bytes;
  Clock::time_point given;
};

struct Pool {
  std::mutex lock;
  std::vector<Kept> kept;  // oldest first
  size_t keptBytes = 0;
};

Pool& ThePool() {
  // Never destroyed: stores released by static objects at exit may still come back.
  static Pool* pool = new Pool;
  return *pool;
}

// Takes out of the pool, under its lock, what has waited too long; the caller frees it.
void TakeIdle(Pool& pool, Clock::time_point now, std::vector<Kept>& freed) {
  const auto idle = std::chrono::duration<double>(kLImageBlockPoolIdleSeconds);
  size_t n = 0;
  while (n < pool.kept.size() && now - pool.kept[n].given > idle) ++n;
  for (size_t i = 0; i < n; ++i) {
    pool.keptBytes -= pool.kept[i].bytes;
    freed.push_back(pool.kept[i]);
  }
  pool.kept.erase(pool.kept.begin(), pool.kept.begin() + long(n));
}

void Free(const std::vector<Kept>& freed) {
  for (const Kept& k : freed) {
    QM_POOL_UNPOISON(k.block, k.bytes);
    delete[] k.block;
  }
}

}  // namespace

unsigned char* LImageBlockPool::Take(size_t bytes) {
  if (bytes >= kLImageBlockPoolSmallest) {
    Pool& pool = ThePool();
    std::vector<Kept> freed;
    unsigned char* found = nullptr;
    {
      std::lock_guard<std::mutex> guard(pool.lock);
      TakeIdle(pool, Clock::now(), freed);
      // The newest of that size: its pages are the likeliest still in the cache.
      for (size_t i = pool.kept.size(); i-- > 0;)
        if (pool.kept[i].bytes == bytes) {
          found = pool.kept[i].block;
          pool.keptBytes -= bytes;
          pool.kept.erase(pool.kept.begin() + long(i));
          break;
        }
    }
    Free(freed);
    if (found) {
      QM_POOL_UNPOISON(found, bytes);
      return found;
    }
  }
  return new (std::nothrow) unsigned char[bytes];
}

void LImageBlockPool::Give(unsigned char* block, size_t bytes) {
  if (!block) return;
  if (bytes < kLImageBlockPoolSmallest || bytes > kLImageBlockPoolKeptBytes) {
    delete[] block;
    return;
  }
  Pool& pool = ThePool();
  std::vector<Kept> freed;
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    const Clock::time_point now = Clock::now();
    TakeIdle(pool, now, freed);
    // Over the limit the oldest go: they are the least likely to be asked for again.
    while (pool.keptBytes + bytes > kLImageBlockPoolKeptBytes && !pool.kept.empty()) {
      pool.keptBytes -= pool.kept.front().bytes;
      freed.push_back(pool.kept.front());
      pool.kept.erase(pool.kept.begin());
    }
    QM_POOL_POISON(block, bytes);
    pool.kept.push_back({block, bytes, now});
    pool.keptBytes += bytes;
  }
  Free(freed);
}

size_t LImageBlockPool::KeptBytes() {
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> guard(pool.lock);
  return pool.keptBytes;
}

void LImageBlockPool::Release() {
  Pool& pool = ThePool();
  std::vector<Kept> freed;
  {
    std::lock_guard<std::mutex> guard(pool.lock);
    freed.swap(pool.kept);
    pool.keptBytes = 0;
  }
  Free(freed);
}

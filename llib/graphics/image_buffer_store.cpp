#include "llib/graphics/image_buffer_store.h"

#include <cstdint>

#include "llib/graphics/image_block_pool.h"

bool LImageBufferStore::IsCompatibleStore(int, long) const { return false; }

int LImageBufferStore::GetStoreID() const { return 0; }

LImageBufferStoreHeap::LImageBufferStoreHeap(unsigned long size) : capacity(uint32_t(size)) {
  // The capacity is 32-bit; a larger store would misreport what it can take.
  if (size == 0 || size > UINT32_MAX) return;
  allocated = size + 16;
  allocation = LImageBlockPool::Take(allocated);
  if (!allocation) return;
  uintptr_t address = reinterpret_cast<uintptr_t>(allocation);
  data = allocation + ((16 - address % 16) % 16);
}

LImageBufferStoreHeap::~LImageBufferStoreHeap() { LImageBlockPool::Give(allocation, allocated); }

bool LImageBufferStoreHeap::IsCompatibleStore(int kind, long size) const {
  unsigned long n = static_cast<unsigned long>(size);
  return kind == kLImageStoreHeap && capacity / 2 <= n && n <= capacity;
}

LImageBufferStoreShared::LImageBufferStoreShared(LImageBufferStoreHeap* heap)
    : block_(new Block(heap)) {
  data = heap->GetDataAddress();
}

LImageBufferStoreShared::LImageBufferStoreShared(Block* block) : block_(block) {
  block_->holders.fetch_add(1, std::memory_order_relaxed);
  data = block_->heap->GetDataAddress();
}

LImageBufferStoreShared::~LImageBufferStoreShared() { Leave(); }

void LImageBufferStoreShared::Leave() {
  if (!block_) return;
  // The last holder's reads of the pixels happen before the store is freed or reused.
  if (block_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    delete block_->heap;
    delete block_;
  }
  block_ = nullptr;
  data = nullptr;
}

LImageBufferStoreShared* LImageBufferStoreShared::NewHolder() const {
  return new LImageBufferStoreShared(block_);
}

bool LImageBufferStoreShared::IsSole() const {
  return block_ && block_->holders.load(std::memory_order_acquire) == 1;
}

LImageBufferStoreHeap* LImageBufferStoreShared::TakeHeapIfSole() {
  // A sole holder cannot gain another: only a holder makes new ones.
  if (!IsSole()) return nullptr;
  LImageBufferStoreHeap* heap = block_->heap;
  delete block_;
  block_ = nullptr;
  data = nullptr;
  return heap;
}

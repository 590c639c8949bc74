#include "llib/graphics/image_buffer_store.h"

#include <cstdint>

bool LImageBufferStore::IsCompatibleStore(int, long) const { return false; }

int LImageBufferStore::GetStoreID() const { return 0; }

LImageBufferStoreHeap::LImageBufferStoreHeap(unsigned long size) : capacity(uint32_t(size)) {
  // The capacity is 32-bit; a larger store would misreport what it can take.
  if (size == 0 || size > UINT32_MAX) return;
  allocation.SetArrayCapacityLarge(size + 16);
  unsigned char* raw = allocation.GetData();
  if (!raw) return;
  uintptr_t address = reinterpret_cast<uintptr_t>(raw);
  data = raw + ((16 - address % 16) % 16);
}

bool LImageBufferStoreHeap::IsCompatibleStore(int kind, long size) const {
  unsigned long n = static_cast<unsigned long>(size);
  return kind == kLImageStoreHeap && capacity / 2 <= n && n <= capacity;
}

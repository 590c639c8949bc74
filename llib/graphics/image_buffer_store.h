// LImageBufferStore: the pixel memory behind an image. Kind 1 is the 16-byte
// aligned heap store made here; kind 3 wraps a decoded library frame. Only
// heap stores move between images; other kinds are copied out of.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"

class LImageBufferStore {
public:
  virtual ~LImageBufferStore() = default;
  // Whether this store can take an image of that kind and byte size as it is.
  virtual bool IsCompatibleStore(int kind, long size) const;
  virtual int GetStoreID() const;

  unsigned char* GetDataAddress() const { return data; }

protected:
  LImageBufferStore() = default;
  LImageBufferStore(const LImageBufferStore&) = delete;
  LImageBufferStore& operator=(const LImageBufferStore&) = delete;

  // Null when the store holds nothing. For planes by reference, a table of
  // three plane addresses.
  unsigned char* data = nullptr;
};

constexpr int kLImageStoreHeap = 1;
constexpr int kLImageStoreLibraryFrame = 3;

class LImageBufferStoreHeap : public LImageBufferStore {
public:
  // Size 0 or a refused allocation leaves the data address null.
  explicit LImageBufferStoreHeap(unsigned long size);
  // Kind 1 and a size between half the capacity and the capacity.
  bool IsCompatibleStore(int kind, long size) const override;
  int GetStoreID() const override { return kLImageStoreHeap; }

  uint32_t GetCapacity() const { return capacity; }

private:
  LArray<unsigned char> allocation;
  uint32_t capacity;
};

// An owned array whose elements start on an Align-byte boundary, for vector loads over
// the transform's tables and frames. The contents are not initialised.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/arrays.h"

template <class T, size_t Align = 16>
class LAlignedArray {
public:
  LAlignedArray() = default;
  explicit LAlignedArray(size_t n) { SetArraySize(n); }

  // The old block goes; room for n elements and the slack to reach the boundary.
  void SetArraySize(size_t n) {
    block.SetArraySize(n * sizeof(T) + Align);
    uintptr_t at = reinterpret_cast<uintptr_t>(block.GetData());
    data = reinterpret_cast<T*>((at + Align - 1) & ~uintptr_t(Align - 1));
    size = n;
  }

  T* GetData() { return data; }
  const T* GetData() const { return data; }
  size_t GetSize() const { return size; }
  T& operator[](size_t i) { return data[i]; }
  const T& operator[](size_t i) const { return data[i]; }

private:
  LArray<unsigned char> block;
  T* data = nullptr;
  size_t size = 0;
};

// Row iterators: they hand an image's rows out in picture order, top row
// first, also for a bottom-up image (which stores its top row last). The U
// and V forms walk the chroma planes of planar YUV, which are always top-down.
#pragma once

#include <cstdint>
#include <type_traits>

#include "llib/graphics/image_buffer.h"

template <class Byte>
class LImageScanlineIteratorBase {
public:
  using Image = std::conditional_t<std::is_const_v<Byte>, const LImageBuffer, LImageBuffer>;

  // The current row, or null once the walk has left the image.
  Byte* Get() const { return current; }
  bool IsValid() const { return current != nullptr; }
  explicit operator bool() const { return IsValid(); }
  LImageScanlineIteratorBase& operator++() {
    Advance();
    return *this;
  }
  // Steps onwards; never forms an address outside the rows.
  void Advance() {
    if (!current) return;
    if (backwards) {
      current = current == first ? nullptr : current - stride;
    } else {
      current = current == last ? nullptr : current + stride;
    }
  }

protected:
  void Set(Byte* firstRow, Byte* lastRow, uint32_t rowStride, bool isBottomUp) {
    first = firstRow;
    last = lastRow;
    stride = rowStride;
    backwards = isBottomUp;
    current = (!first || !last) ? nullptr : backwards ? last : first;
  }

  Byte* first = nullptr;
  Byte* last = nullptr;
  Byte* current = nullptr;
  uint32_t stride = 0;
  bool backwards = false;
};

// Rows of the image (of the luma plane for planar YUV), in picture order.
template <class Byte>
class LImageScanlineIteratorT : public LImageScanlineIteratorBase<Byte> {
public:
  using typename LImageScanlineIteratorBase<Byte>::Image;
  LImageScanlineIteratorT() = default;
  explicit LImageScanlineIteratorT(Image& image, unsigned long offset = 0) { Reset(image, offset); }
  // offset: a byte offset within each row.
  LImageScanlineIteratorT& Reset(Image& image, unsigned long offset = 0) {
    Byte* data = image.GetData();
    Byte* lastRow = image.GetLastScanLine();
    this->Set(data ? data + offset : nullptr, lastRow ? lastRow + offset : nullptr, image.GetRowStride(),
              image.IsBottomUp());
    return *this;
  }
};

// Rows of one chroma plane of planar YUV, top-down.
template <class Byte, bool kPlaneV>
class LImageScanlinePlaneIteratorT : public LImageScanlineIteratorBase<Byte> {
public:
  using typename LImageScanlineIteratorBase<Byte>::Image;
  LImageScanlinePlaneIteratorT() = default;
  explicit LImageScanlinePlaneIteratorT(Image& image, unsigned long offset = 0) { Reset(image, offset); }
  LImageScanlinePlaneIteratorT& Reset(Image& image, unsigned long offset = 0) {
    Byte* plane = kPlaneV ? image.GetFirstScanLineV() : image.GetFirstScanLineU();
    uint32_t planeStride = kPlaneV ? image.GetStrideV() : image.GetStrideU();
    int32_t rows = image.GetFormat().GetChromaHeight();
    if (!plane || rows <= 0) {
      this->Set(nullptr, nullptr, planeStride, false);
    } else {
      Byte* firstRow = plane + offset;
      this->Set(firstRow, firstRow + uint64_t(rows - 1) * planeStride, planeStride, false);
    }
    return *this;
  }
};

using LImageScanlineIterator = LImageScanlineIteratorT<unsigned char>;
using LImageScanlineConstIterator = LImageScanlineIteratorT<const unsigned char>;
using LImageScanlineIteratorU = LImageScanlinePlaneIteratorT<unsigned char, false>;
using LImageScanlineIteratorV = LImageScanlinePlaneIteratorT<unsigned char, true>;
using LImageScanlineConstIteratorU = LImageScanlinePlaneIteratorT<const unsigned char, false>;
using LImageScanlineConstIteratorV = LImageScanlinePlaneIteratorT<const unsigned char, true>;

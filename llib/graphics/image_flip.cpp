/*
 * Mirrors images by moving whole pixels, within one buffer or from one into another; the two forms
 * are told apart by comparing the addresses of source and destination. LImgProFlip picks the pixel
 * type from the source's format and hands packed images to Packed(), which checks mode and layout
 * before the worker for one direction runs. Planar YUV is handled apart, plane by plane as bytes.
 * Where a stop is asked for, that happens before a row or pair of rows is touched, so a stopped
 * flip leaves whole rows, some of them moved.
 */
#include "llib/graphics/image_flip.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "llib/graphics/pixel_classes.h"
#include "llib/unix/process_interface_void.h"

namespace {

template <class P>
constexpr bool kAsksToStop = !std::is_same_v<P, LPFB8G8R8A8>;

template <class P>
bool Stop(LProcessInterface& process) {
  // For 32-bit pixels the question is compiled out, so the process is not called at all.
  if constexpr (kAsksToStop<P>) return process.IsToStop();
  return false;
}

// Exchanges two byte ranges through a fixed buffer on the stack, so no row length needs an
// allocation. For 10,000 bytes the rounds take 4096, 4096 and 1808. The ranges must not overlap,
// because memcpy does not allow it.
void SwapBytes(uint8_t* a, uint8_t* b, size_t n) {
  uint8_t chunk[4096];
  while (n > 0) {
    size_t k = std::min(n, sizeof chunk);
    std::memcpy(chunk, a, k);
    std::memcpy(a, b, k);
    std::memcpy(b, chunk, k);
    a += k;
    b += k;
    n -= k;
  }
}

// The two rows must be different memory: within one row the first half would be overwritten before
// it is read. The in-place paths use std::reverse or swaps instead.
template <class P>
void ReverseInto(P* out, const P* in, int width) {
  for (int j = 0; j < width; ++j) out[j] = in[width - 1 - j];
}

// Strides have to match as well as sizes, because the vertical worker copies a full stride per
// row. With a shorter destination stride that copy would run past the row.
bool SameLayout(const LImageBuffer& a, const LImageBuffer& b) {
  const LImageFormat& f = a.GetFormat();
  const LImageFormat& g = b.GetFormat();
  return f.pf == g.pf && f.width == g.width && f.height == g.height && f.stride == g.stride && f.strideU == g.strideU &&
         f.strideV == g.strideV && f.bottomUp == g.bottomUp;
}

// One plane of planar YUV, from its first row downwards.
struct Plane {
  uint8_t* data;
  int width;
  uint32_t stride;
  int height;
  // The product is formed in 64 bits, so a row far down a large plane does not wrap around at 32
  // bits.
  uint8_t* Row(int y) const { return data + uint64_t(y) * stride; }
};

// The entries point into the image and own nothing, so they are valid only as long as its buffer.
// A 5 x 2 image gives a 5 x 2 luma plane and two chroma planes of 3 x 1.
void Planes(LImageBuffer& image, Plane (&planes)[3]) {
  const LImageFormat& f = image.GetFormat();
  planes[0] = {image.GetData(), f.width, f.stride, f.height};
  planes[1] = {image.GetFirstScanLineU(), f.GetChromaWidth(), f.strideU, f.GetChromaHeight()};
  planes[2] = {image.GetFirstScanLineV(), f.GetChromaWidth(), f.strideV, f.GetChromaHeight()};
}

template <class P>
LProcessResult Packed(int mode, LProcessInterface& process, LImageBuffer& destination, const LImageBuffer& source) {
  // The mode is checked before the pixels, so a mode outside 0 to 3 fails even for an image
  // without any.
  if (mode < LImgProFlip::kNone || mode > LImgProFlip::kBoth) return kLProcessFailed;
  if (!source.IsValid() || !destination.IsValid()) return kLProcessCompleted;
  const bool inPlace = &destination == &source;
  if (!inPlace && !SameLayout(destination, source)) return kLProcessFailed;
  switch (mode) {
    case LImgProFlip::kHorizontal: return LImgProFlipHorizontal::ProcessImage<P>(process, destination, source);
    case LImgProFlip::kVertical: return LImgProFlipVertical::ProcessImage<P>(process, destination, source);
    case LImgProFlip::kBoth: return LImgProFlipHorizontalAndVertical::ProcessImage<P>(process, destination, source);
    // Only kNone arrives here, since the range check has removed other values.
    default:
      if (!inPlace) LImageBufferCopy(destination, source);
      return kLProcessCompleted;
  }
}

}  // namespace

template <class P>
LProcessResult LImgProFlipHorizontal::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                                   const LImageBuffer& source) {
  const int width = source.GetWidth(), height = source.GetHeight();
  for (int y = 0; y < height; ++y) {
    if (Stop<P>(process)) return kLProcessStopped;
    if (&destination == &source) {
      P* row = destination.GetPictureRowAs<P>(y);
      std::reverse(row, row + width);
    } else {
      ReverseInto(destination.GetPictureRowAs<P>(y), source.GetPictureRowAs<P>(y), width);
    }
  }
  return kLProcessCompleted;
}

template <class P>
LProcessResult LImgProFlipVertical::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                                 const LImageBuffer& source) {
  const int height = source.GetHeight();
  const uint32_t stride = source.GetRowStride();
  if (&destination == &source) {
    // Stops at half the height, because going on would swap the pairs back. With height 5, rows 0
    // and 4 and rows 1 and 3 change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
      if (Stop<P>(process)) return kLProcessStopped;
      SwapBytes(destination.GetPictureRow(y), destination.GetPictureRow(height - 1 - y), stride);
    }
    return kLProcessCompleted;
  }
  for (int y = 0; y < height; ++y) {
    if (Stop<P>(process)) return kLProcessStopped;
    std::memcpy(destination.GetPictureRow(height - 1 - y), source.GetPictureRow(y), stride);
  }
  return kLProcessCompleted;
}

template <class P>
LProcessResult LImgProFlipHorizontalAndVertical::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                                              const LImageBuffer& source) {
  const int width = source.GetWidth(), height = source.GetHeight();
  if (&destination == &source) {
    for (int y = 0; y < height / 2; ++y) {
      if (Stop<P>(process)) return kLProcessStopped;
      P* a = destination.GetPictureRowAs<P>(y);
      P* b = destination.GetPictureRowAs<P>(height - 1 - y);
      // One pass does both directions: pixel j of the upper row trades places with its counterpart
      // under a half turn. With width 3, a[0] goes to b[2] and b[2] to a[0].
      for (int j = 0; j < width; ++j) std::swap(a[j], b[width - 1 - j]);
    }
    // The middle row of an odd height is its own partner and only needs mirroring. Left out, a 3 x
    // 3 image would keep its row 3 4 5 where 5 4 3 is due.
    if (height % 2) {
      P* middle = destination.GetPictureRowAs<P>(height / 2);
      std::reverse(middle, middle + width);
    }
    return kLProcessCompleted;
  }
  for (int y = 0; y < height; ++y) {
    if (Stop<P>(process)) return kLProcessStopped;
    ReverseInto(destination.GetPictureRowAs<P>(height - 1 - y), source.GetPictureRowAs<P>(y), width);
  }
  return kLProcessCompleted;
}

LProcessResult LImgProFlip::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  return ProcessImage(process, image, image);
}

LProcessResult LImgProFlip::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                         const LImageBuffer& source) const {
  // The workers are templates defined in this file, so a further packed format needs a case here
  // to be instantiated.
  switch (source.GetPixelFormat()) {
    case LPF_B8G8R8A8: return Packed<LPFB8G8R8A8>(mode, process, destination, source);
    case LPF_B8G8R8: return Packed<LPFB8G8R8>(mode, process, destination, source);
    case LPF_B5G6R5: return Packed<LPFB5G6R5>(mode, process, destination, source);
    case LPF_B5G5R5A1: return Packed<LPFB5G5R5A1>(mode, process, destination, source);
    case LPF_B5G5R5X1: return Packed<LPFB5G5R5X1>(mode, process, destination, source);
    case LPF_YUV420P:
    case LPF_YUVJ420P:
      return &destination == &source ? ProcessImageYUV420P(process, destination)
                                     : ProcessImageYUV420P(process, destination, source);
    default: return kLProcessFailed;
  }
}

LProcessResult LImgProFlip::ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const {
  LProcessInterfaceVoid process;
  return ProcessImage(process, destination, source);
}

LProcessResult LImgProFlip::ProcessImageYUV420P(LProcessInterface& process, LImageBuffer& image) const {
  if (mode == kNone || !image.IsValid()) return kLProcessCompleted;
  Plane planes[3];
  Planes(image, planes);
  // For kBoth the vertical pass runs first and is the only one that asks to stop. A stop there
  // leaves some rows exchanged and none mirrored.
  if (mode == kVertical || mode == kBoth) {
    for (const Plane& p : planes) {
      for (int y = 0; y < p.height / 2; ++y) {
        if (process.IsToStop()) return kLProcessStopped;
        SwapBytes(p.Row(y), p.Row(p.height - 1 - y), p.stride);
      }
    }
  }
  if (mode == kHorizontal || mode == kBoth) {
    // Only the visible width is reversed. With width 5 in a stride of 8, reversing the whole
    // stride would bring three padding bytes to the front of the row.
    for (const Plane& p : planes)
      for (int y = 0; y < p.height; ++y) std::reverse(p.Row(y), p.Row(y) + p.width);
  }
  return kLProcessCompleted;
}

LProcessResult LImgProFlip::ProcessImageYUV420P(LProcessInterface& process, LImageBuffer& destination,
                                                const LImageBuffer& source) const {
  if (!source.IsValid() || !destination.IsValid()) return kLProcessCompleted;
  if (!SameLayout(destination, source)) return kLProcessFailed;
  if (mode == kNone) {
    // Left open for planar images; a copy is what a flip stage of mode 0 needs.
    LImageBufferCopy(destination, source);
    return kLProcessCompleted;
  }
  if (mode == kVertical || mode == kBoth) {
    Plane to[3], from[3];
    Planes(destination, to);
    Planes(const_cast<LImageBuffer&>(source), from);  // only read
    for (int i = 0; i < 3; ++i) {
      for (int y = 0; y < from[i].height; ++y) {
        if (process.IsToStop()) return kLProcessStopped;
        // Copies the visible width only, so the destination's padding bytes keep what they held.
        std::memcpy(to[i].Row(to[i].height - 1 - y), from[i].Row(y), size_t(from[i].width));
      }
    }
  }
  return mode == kHorizontal || mode == kBoth ? kLProcessFailed : kLProcessCompleted;
}

// LImageFormat: the layout of an image in memory: pixel format, size,
// resolution, row stride, the bottom-up flag (first stored row is the bottom
// row of the picture) and, for planar YUV, the chroma strides.
#pragma once

#include <cstdint>

#include "llib/graphics/pixel_format.h"

struct LImageFormat {
  int32_t pf = LPF_NONE;
  int32_t width = 0;
  int32_t height = 0;
  // Pixels per metre; carried along, interpreted only by file codecs.
  int32_t xResolution = 0;
  int32_t yResolution = 0;
  // Bytes from one stored row to the next; of the luma plane for planar YUV.
  uint32_t stride = 0;
  // Governs the luma plane only for planar YUV: chroma planes are top-down.
  bool bottomUp = false;
  uint32_t strideU = 0;
  uint32_t strideV = 0;
  // 1: the store's data address is a table of three plane addresses.
  int32_t planesByReference = 0;

  // Strides beyond this are refused, so that row offsets fit the iterators'
  // 32-bit arithmetic and a hostile width cannot wrap a size.
  static constexpr uint32_t kMaxStride = 0x7FFFFFFFu;

  LImageFormat() = default;
  LImageFormat(int32_t pixelFormat, int32_t w, int32_t h, bool isBottomUp = false)
      : pf(pixelFormat), width(w), height(h), bottomUp(isBottomUp) {
    SetDefaultAlignment();
  }

  // A format, a positive size and strides that hold a row of pixels each.
  bool IsValid() const;
  void SetDefaultAlignment();
  // Bytes that width pixels need at the format's bits per pixel (whole bytes;
  // whole Y, U, Y, V groups for YUYV).
  uint64_t GetRowBytes() const;
  uint64_t CalculateBufferSize64() const;
  // 0 when the size does not fit 32 bits.
  uint32_t CalculateBufferSize() const;
  // Samples per chroma row and chroma rows of planar YUV.
  int32_t GetChromaWidth() const { return int32_t((int64_t(width) + 1) / 2); }
  int32_t GetChromaHeight() const { return int32_t((int64_t(height) + 1) / 2); }

  bool operator==(const LImageFormat&) const = default;
};

// The eleven pixel formats of an image in memory, by id: packed RGB kinds
// (0-5), packed and planar YUV (6-8) and the two palette-index kinds (9, 10).
// -1 means no format; the bits per pixel drive strides and row copies.
#pragma once

#include <cstdint>

enum pixelformat_t : int32_t {
  LPF_NONE = -1,
  LPF_B8G8R8A8 = 0,
  LPF_B8G8R8 = 1,
  LPF_B5G6R5 = 2,
  LPF_B5G5R5A1 = 3,
  LPF_B5G5R5X1 = 4,
  LPF_R8G8B8A8 = 5,
  LPF_YUYV422 = 6,
  LPF_YUV420P = 7,
  LPF_YUVJ420P = 8,
  LPF_I4 = 9,
  LPF_I8 = 10,
};

constexpr int kLPixelFormatCount = 11;

// 0 for the planar formats and for ids outside the table.
constexpr uint32_t LPixelFormatBitsPerPixel(int32_t pf) {
  switch (pf) {
    case LPF_B8G8R8A8:
    case LPF_R8G8B8A8: return 32;
    case LPF_B8G8R8: return 24;
    case LPF_B5G6R5:
    case LPF_B5G5R5A1:
    case LPF_B5G5R5X1:
    case LPF_YUYV422: return 16;
    case LPF_I4: return 4;
    case LPF_I8: return 8;
    default: return 0;
  }
}

// The step of the pixel iterators and of the packed image operations.
constexpr int LPixelFormatBytesPerPixel(int32_t pf) {
  switch (pf) {
    case LPF_B8G8R8A8:
    case LPF_R8G8B8A8: return 4;
    case LPF_B8G8R8: return 3;
    case LPF_B5G6R5:
    case LPF_B5G5R5A1:
    case LPF_B5G5R5X1: return 2;
    default: return 1;
  }
}

constexpr bool LPixelFormatIsPlanar420(int32_t pf) { return pf == LPF_YUV420P || pf == LPF_YUVJ420P; }

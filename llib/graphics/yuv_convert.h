// Conversion between the YUV formats (YUYV 4:2:2 and planar 4:2:0 in video
// and full range, BT.601) and packed RGB, and among the YUV formats. The
// destination is allocated by the caller in the target format at the
// source's size; a converter does nothing when the images do not match.
// The commonest conversions go through libyuv; the rest are integer code
// with one clamp table.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"

// Entry 1024 + x holds x clamped to 0..255, for x from -1024 to 1279, so a
// negative intermediate needs no test. Made by the compiler: no first-use
// fill, nothing for two threads to race over.
inline constexpr std::array<uint8_t, 2304> ff_cropTbl = [] {
  std::array<uint8_t, 2304> table{};
  for (int i = 0; i < 2304; ++i) table[i] = uint8_t(std::clamp(i - 1024, 0, 255));
  return table;
}();

// Video range: 1192 x (Y - 16) and the BT.601 chroma factors, in 1/1024.
struct LConvertYUVBaseCCIR {
  static void Terms(int u, int v, int& r, int& g, int& b) {
    r = 1634 * (v - 128) + 512;
    g = -401 * (u - 128) - 832 * (v - 128) + 512;
    b = 2066 * (u - 128) + 512;
  }
  static void YUVToRGB2(int r, int g, int b, unsigned char y, const uint8_t* crop, LPFB8G8R8& out, int& outY) {
    outY = 1192 * y - 19072;
    out.b = crop[(outY + b) >> 10];
    out.g = crop[(outY + g) >> 10];
    out.r = crop[(outY + r) >> 10];
  }
};

// Full range (the JPEG form), in 1/1024.
struct LConvertYUVBase {
  static void Terms(int u, int v, int& r, int& g, int& b) {
    r = 1436 * (v - 128) + 512;
    g = -352 * (u - 128) - 731 * (v - 128) + 512;
    b = 1815 * (u - 128) + 512;
  }
  static void YUVToRGB2(int r, int g, int b, unsigned char y, const uint8_t* crop, LPFB8G8R8& out, int& outY) {
    outY = y * 1024;
    out.b = crop[(outY + b) >> 10];
    out.g = crop[(outY + g) >> 10];
    out.r = crop[(outY + r) >> 10];
  }
};

// Range choices of LConvertB8G8R8A8ToYUV420P.
struct LConvertRGBToYUV420PBase {};
struct LConvertRGBToYUVJ420PBase {};

// Planar 4:2:0 to a packed RGB type D (B8G8R8, B5G6R5, B5G5R5A1, B5G5R5X1,
// B8G8R8A8) by the rule; every pixel of a 2 x 2 block takes the block's chroma.
template <class D, class Rule>
void LConvertYUV420PTo(LImageBuffer& destination, const LImageBuffer& source);
// Video range with the chroma interpolated (yuv420_filtered.h), the own converter when
// that fails.
void LConvertYUV420PToB8G8R8A8CCIR(LImageBuffer& destination, const LImageBuffer& source);
// Full range in 1/32 units, eight pixels a step.
void LConvertYUVJ420PToB8G8R8A8(LImageBuffer& destination, const LImageBuffer& source);
// YUYV 4:2:2 (video range) to B8G8R8A8, B8G8R8, B5G6R5, B5G5R5A1 or B5G5R5X1.
template <class D>
void LConvertYUYV422To(LImageBuffer& destination, const LImageBuffer& source);
void LConvertB8G8R8A8ToYUYV422(LImageBuffer& destination, const LImageBuffer& source);
// Base: LConvertRGBToYUV420PBase (video range, the chroma filtered as yuv420_filtered.h
// says) or LConvertRGBToYUVJ420PBase (full range, each 2 x 2 block's average, through
// libyuv); nothing is converted when the conversion refuses.
template <class Base>
void LConvertB8G8R8A8ToYUV420P(LImageBuffer& destination, const LImageBuffer& source);
template <>
void LConvertB8G8R8A8ToYUV420P<LConvertRGBToYUV420PBase>(LImageBuffer& destination, const LImageBuffer& source);
template <>
void LConvertB8G8R8A8ToYUV420P<LConvertRGBToYUVJ420PBase>(LImageBuffer& destination, const LImageBuffer& source);
void LConvertB8G8R8A8ToYUV420P_LIBYUV(LImageBuffer& destination, const LImageBuffer& source);
void LConvertB8G8R8A8ToYUVJ420P_LIBYUV(LImageBuffer& destination, const LImageBuffer& source);
void LConvertYUV420PToYUYV422(LImageBuffer& destination, const LImageBuffer& source);
// Keeps the chroma of every second row (0, 2, 4, ...); the others are dropped.
void LConvertYUYV422ToYUV420P(LImageBuffer& destination, const LImageBuffer& source);
void LConvertYUV420PToYUVJ420P(LImageBuffer& destination, const LImageBuffer& source);
void LConvertYUVJ420PToYUV420P(LImageBuffer& destination, const LImageBuffer& source);

extern template void LConvertYUV420PTo<LPFB8G8R8A8, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUV420PTo<LPFB8G8R8, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUV420PTo<LPFB5G6R5, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUV420PTo<LPFB5G5R5A1, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUV420PTo<LPFB5G5R5X1, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUV420PTo<LPFB8G8R8A8, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUV420PTo<LPFB8G8R8, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUV420PTo<LPFB5G6R5, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUV420PTo<LPFB5G5R5A1, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUV420PTo<LPFB5G5R5X1, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUYV422To<LPFB8G8R8A8>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUYV422To<LPFB8G8R8>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUYV422To<LPFB5G6R5>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUYV422To<LPFB5G5R5A1>(LImageBuffer&, const LImageBuffer&);
extern template void LConvertYUYV422To<LPFB5G5R5X1>(LImageBuffer&, const LImageBuffer&);

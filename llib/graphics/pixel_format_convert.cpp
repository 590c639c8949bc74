/*
 * Builds the converter table at compile time and dispatches whole-image conversions through it.
 * Rows are source formats and columns destination formats, and a null cell means that the pair has
 * no direct converter. LConvertPixelFormat checks ids and sizes first, then calls the direct cell
 * or chains two cells through a B8G8R8A8 temporary. The fast 24-to-32-bit run at the top serves
 * the row loop of the packed RGB converters.
 */
#include "llib/graphics/pixel_format_convert.h"

#include <cstring>

#include "llib/graphics/yuv_convert.h"

void ConvertPixelsRGB_To_RGBA(LPFB8G8R8A8* destination, const LPFB8G8R8* source, unsigned long count) {
  // Rounds of eight read each pixel as a 32-bit word; the eighth word takes
  // one byte of the ninth pixel, so a round needs more than eight left.
  while (count > 8) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(source);
    unsigned char* d = reinterpret_cast<unsigned char*>(destination);
    for (int i = 0; i < 8; ++i) {
      // The fourth byte read is the next pixel's blue, and the OR overwrites it with alpha. On a
      // little-endian machine bytes 10 20 30 40 (hex) load as 0x40302010, become 0xFF302010 and
      // are stored as 10 20 30 FF. memcpy is needed because 3 * i is often not a multiple of four.
      uint32_t word;
      std::memcpy(&word, s + 3 * i, 4);
      word |= 0xFF000000u;
      std::memcpy(d + 4 * i, &word, 4);
    }
    source += 8;
    destination += 8;
    count -= 8;
  }
  // Takes the last one to eight pixels: a count of 8 is done wholly here, a count of 9 leaves one
  // after a single round.
  for (unsigned long i = 0; i < count; ++i) destination[i].SetBGR(source[i].b, source[i].g, source[i].r);
}

namespace {

using F = LPFConvertFunction;

template <class S>
constexpr F RowFromRGB(int32_t destination) {
  switch (destination) {
    case LPF_B8G8R8A8: return &LConvertPixelFormatRGB<LPFB8G8R8A8, S>;
    case LPF_B8G8R8: return &LConvertPixelFormatRGB<LPFB8G8R8, S>;
    case LPF_B5G6R5: return &LConvertPixelFormatRGB<LPFB5G6R5, S>;
    case LPF_B5G5R5A1: return &LConvertPixelFormatRGB<LPFB5G5R5A1, S>;
    case LPF_B5G5R5X1: return &LConvertPixelFormatRGB<LPFB5G5R5X1, S>;
    case LPF_R8G8B8A8: return &LConvertPixelFormatRGB<LPFR8G8B8A8, S>;
    default: return nullptr;
  }
}

template <class S>
constexpr void FillRGBRow(F (&row)[kLPixelFormatCount]) {
  // Relies on the packed RGB ids running from 0 to LPF_R8G8B8A8 without a gap. The diagonal cell
  // is a plain copy, as no pixel needs converting.
  for (int d = 0; d <= LPF_R8G8B8A8; ++d) row[d] = d == S::kPixelFormat ? &LImageBufferCopy : RowFromRGB<S>(d);
}

struct Table {
  // Starts out all null, so a pair that MakeTable does not set counts as having no direct
  // converter.
  F cells[kLPixelFormatCount][kLPixelFormatCount] = {};
};

constexpr Table MakeTable() {
  Table t;
  FillRGBRow<LPFB8G8R8A8>(t.cells[LPF_B8G8R8A8]);
  FillRGBRow<LPFB8G8R8>(t.cells[LPF_B8G8R8]);
  FillRGBRow<LPFB5G6R5>(t.cells[LPF_B5G6R5]);
  FillRGBRow<LPFB5G5R5A1>(t.cells[LPF_B5G5R5A1]);
  FillRGBRow<LPFB5G5R5X1>(t.cells[LPF_B5G5R5X1]);
  FillRGBRow<LPFR8G8B8A8>(t.cells[LPF_R8G8B8A8]);
  // Replaces the cell that FillRGBRow has set, so it must come after the fills.
  t.cells[LPF_B8G8R8][LPF_B8G8R8A8] = &LConvertPixelFormatRGBtoRGBA;

  F* bgra = t.cells[LPF_B8G8R8A8];
  bgra[LPF_YUYV422] = &LConvertB8G8R8A8ToYUYV422;
  bgra[LPF_YUV420P] = &LConvertB8G8R8A8ToYUV420P<LConvertRGBToYUV420PBase>;
  bgra[LPF_YUVJ420P] = &LConvertB8G8R8A8ToYUV420P<LConvertRGBToYUVJ420PBase>;

  // R8G8B8A8 and YUVJ420P stay null in this row; both are reached through B8G8R8A8.
  F* yuyv = t.cells[LPF_YUYV422];
  yuyv[LPF_B8G8R8A8] = &LConvertYUYV422To<LPFB8G8R8A8>;
  yuyv[LPF_B8G8R8] = &LConvertYUYV422To<LPFB8G8R8>;
  yuyv[LPF_B5G6R5] = &LConvertYUYV422To<LPFB5G6R5>;
  yuyv[LPF_B5G5R5A1] = &LConvertYUYV422To<LPFB5G5R5A1>;
  yuyv[LPF_B5G5R5X1] = &LConvertYUYV422To<LPFB5G5R5X1>;
  yuyv[LPF_YUYV422] = &LImageBufferCopy;
  yuyv[LPF_YUV420P] = &LConvertYUYV422ToYUV420P;

  F* i420 = t.cells[LPF_YUV420P];
  i420[LPF_B8G8R8A8] = &LConvertYUV420PToB8G8R8A8CCIR;
  i420[LPF_B8G8R8] = &LConvertYUV420PTo<LPFB8G8R8, LConvertYUVBaseCCIR>;
  i420[LPF_B5G6R5] = &LConvertYUV420PTo<LPFB5G6R5, LConvertYUVBaseCCIR>;
  i420[LPF_B5G5R5A1] = &LConvertYUV420PTo<LPFB5G5R5A1, LConvertYUVBaseCCIR>;
  i420[LPF_B5G5R5X1] = &LConvertYUV420PTo<LPFB5G5R5X1, LConvertYUVBaseCCIR>;
  i420[LPF_YUYV422] = &LConvertYUV420PToYUYV422;
  i420[LPF_YUV420P] = &LImageBufferCopy;
  i420[LPF_YUVJ420P] = &LConvertYUV420PToYUVJ420P;

  F* j420 = t.cells[LPF_YUVJ420P];
  j420[LPF_B8G8R8A8] = &LConvertYUVJ420PToB8G8R8A8;
  j420[LPF_B8G8R8] = &LConvertYUV420PTo<LPFB8G8R8, LConvertYUVBase>;
  j420[LPF_B5G6R5] = &LConvertYUV420PTo<LPFB5G6R5, LConvertYUVBase>;
  j420[LPF_B5G5R5A1] = &LConvertYUV420PTo<LPFB5G5R5A1, LConvertYUVBase>;
  j420[LPF_B5G5R5X1] = &LConvertYUV420PTo<LPFB5G5R5X1, LConvertYUVBase>;
  j420[LPF_YUV420P] = &LConvertYUVJ420PToYUV420P;
  j420[LPF_YUVJ420P] = &LImageBufferCopy;
  return t;
}

constexpr Table kTable = MakeTable();

// The unsigned cast turns LPF_NONE (-1) into a huge value, so one comparison rejects negative ids
// as well as those from 11 up.
bool InTable(int32_t pf) { return uint32_t(pf) < uint32_t(kLPixelFormatCount); }

}  // namespace

const LPFConvertFunction (&LPFConvertFunc)[kLPixelFormatCount][kLPixelFormatCount] = kTable.cells;

void LConvertPixelFormat(LImageBuffer& destination, const LImageBuffer& source) {
  const int32_t s = source.GetPixelFormat(), d = destination.GetPixelFormat();
  if (!InTable(s) || !InTable(d)) return;
  // Every converter trusts the destination to have the source's size.
  if (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight()) return;
  if (LPFConvertFunction direct = LPFConvertFunc[s][d]) {
    direct(destination, source);
    return;
  }
  // Both legs are looked up before the temporary is allocated, so a palette format on either side
  // returns here with the destination untouched.
  LPFConvertFunction first = LPFConvertFunc[s][LPF_B8G8R8A8];
  LPFConvertFunction second = LPFConvertFunc[LPF_B8G8R8A8][d];
  if (!first || !second) return;
  LImageBuffer temporary(LImageFormat(LPF_B8G8R8A8, source.GetWidth(), source.GetHeight(), source.IsBottomUp()));
  if (!temporary.IsValid()) return;
  first(temporary, source);
  second(destination, temporary);
}

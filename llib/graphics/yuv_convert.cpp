/*
 * Turns pictures between planar YUV, packed YUYV and packed RGB, one converter for each direction
 * and colour range. A converter first checks both images with Matching and leaves the destination
 * untouched if they disagree. Planar sources are then walked two luma rows at a time by
 * ForEachRowPair, packed ones row by row, and a range change maps each plane by itself. The
 * arithmetic is fixed point: RGB output comes from a Rule class and the clamp table, or from SSE2
 * code for full range to B8G8R8A8. Three directions hand whole images to outside routines by first
 * row and stride. No converter keeps state between calls.
 */
#include "llib/graphics/yuv_convert.h"

#include <emmintrin.h>

#include <cstring>

#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/yuv420_filtered.h"
#include "llib/graphics/yuv_library.h"

namespace {

// Points at the entry for 0, so a result can index it directly, negative ones too. The index must
// stay within -1024 to 1279; the extremes of the video rule, about -277 and 534, leave ample room.
const uint8_t* Crop() { return ff_cropTbl.data() + 1024; }

// The gate every conversion passes before touching a row. The loops below take their width from
// one image only, so equal sizes are what keep them inside the other.
bool Matching(const LImageBuffer& d, int32_t dpf, const LImageBuffer& s, int32_t spf) {
  return d.IsValid() && s.IsValid() && d.GetWidth() == s.GetWidth() && d.GetHeight() == s.GetHeight() &&
         d.GetPixelFormat() == dpf && s.GetPixelFormat() == spf;
}

// Accepts either planar range, because the Rule argument and not the source's format decides the
// arithmetic. The caller has to pair the two: a full range source with the video rule passes this
// check and comes out with the wrong contrast.
bool MatchingFromPlanar(const LImageBuffer& d, int32_t dpf, const LImageBuffer& s) {
  return Matching(d, dpf, s, LPF_YUV420P) || Matching(d, dpf, s, LPF_YUVJ420P);
}

// The four-byte pixel type takes its channels one by one through SetBGR; the other types convert
// from a whole LPFB8G8R8 through Set. The branch is settled at compile time, so a type needs only
// the one it uses.
template <class D>
void StoreBGR(D& pixel, const LPFB8G8R8& bgr) {
  if constexpr (std::is_same_v<D, LPFB8G8R8A8>) {
    pixel.SetBGR(bgr.b, bgr.g, bgr.r);
  } else {
    pixel.Set(bgr);
  }
}

// Walks a planar source's luma rows in pairs with their chroma rows, beside
// the destination's rows; a last odd row comes alone (its partner null).
template <class DestinationRows, class Row>
void ForEachRowPair(DestinationRows d, const LImageBuffer& planar, Row row) {
  LImageScanlineConstIterator y(planar);
  LImageScanlineConstIteratorU u(planar);
  LImageScanlineConstIteratorV v(planar);
  // Luma and destination advance inside the body, once per row, while chroma advances once per
  // pair. For a height of 5 the pairs are rows 0-1 and 2-3, then row 4 alone with the third chroma
  // row.
  for (int rows = planar.GetHeight(); rows > 0 && y && d && u && v; rows -= 2, ++u, ++v) {
    auto* d0 = d.Get();
    const uint8_t* y0 = y.Get();
    ++d;
    ++y;
    decltype(d0) d1 = nullptr;
    const uint8_t* y1 = nullptr;
    // Only a full pair takes a second row. Callbacks must test d1 before using y1, as both stay
    // null on the last row of an odd height.
    if (rows >= 2) {
      d1 = d.Get();
      y1 = y.Get();
      ++d;
      ++y;
    }
    row(d0, d1, y0, y1, u.Get(), v.Get());
  }
}

// Full range in 1/32: each channel (32 Y + term) >> 5, saturated.
struct JpegTerms {
  int r, g, b;
  // The 16 is half of 32 and makes the later shift round to nearest. For u = 85, v = 255 the terms
  // are r = 5731, g = -2432, b = -2435.
  JpegTerms(int u, int v) : r(45 * (v - 128) + 16), g(-11 * (u - 128) - 23 * (v - 128) + 16), b(57 * (u - 128) + 16) {}
};

inline uint8_t Saturate(int x) { return uint8_t(std::clamp(x, 0, 255)); }

// With those terms and y = 76, 32 * 76 is 2432: red is 8163 >> 5 = 255, green 0, and blue -3 >> 5
// = -1, which saturates to 0. Alpha is always opaque.
inline void JpegPixel(uint8_t* out, int y, const JpegTerms& t) {
  out[0] = Saturate((32 * y + t.b) >> 5);
  out[1] = Saturate((32 * y + t.g) >> 5);
  out[2] = Saturate((32 * y + t.r) >> 5);
  out[3] = 255;
}

// Eight pixels of one row in 16-bit lanes: every intermediate fits, and the
// unsigned pack saturates exactly as the clamp does.
inline void JpegEight(uint8_t* out, const uint8_t* y, __m128i tr, __m128i tg, __m128i tb) {
  // Luma reaches at most 32 * 255 = 8160 and the widest term, blue, runs from -7280 to 7255, so a
  // sum lies between -7280 and 15415, well inside a signed 16-bit lane. Larger factors would need
  // this checked again.
  const __m128i zero = _mm_setzero_si128();
  // Loads exactly eight luma bytes, so nothing past the group is read; interleaving with zero
  // widens them to 16 bits before the multiplication by 32.
  __m128i y32 = _mm_slli_epi16(_mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y)), zero), 5);
  // The shift must be the arithmetic one: a negative sum has to stay negative for the pack to turn
  // it into 0.
  __m128i r = _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(y32, tr), 5), zero);
  __m128i g = _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(y32, tg), 5), zero);
  __m128i b = _mm_packus_epi16(_mm_srai_epi16(_mm_add_epi16(y32, tb), 5), zero);
  // Bytes are paired as B,G and R,A, then the pairs are interleaved as 16-bit units, which gives
  // B,G,R,A in memory: four pixels from the low half, four from the high.
  __m128i bg = _mm_unpacklo_epi8(b, g);
  __m128i ra = _mm_unpacklo_epi8(r, _mm_set1_epi8(char(0xFF)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi16(bg, ra));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), _mm_unpackhi_epi16(bg, ra));
}

// Converts one or two luma rows sharing a chroma row. The vector loop and the scalar tail must
// give identical pixels, or a seam would show at the last multiple of eight columns.
void JpegRows(uint8_t* d0, uint8_t* d1, const uint8_t* y0, const uint8_t* y1, const uint8_t* u, const uint8_t* v,
              int width) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i c128 = _mm_set1_epi16(128), c16 = _mm_set1_epi16(16);
  int x = 0;
  // Runs only while eight whole pixels remain, so loads and stores stay within the row. A width of
  // 21 takes two steps and leaves five pixels to the tail.
  for (; x + 8 <= width; x += 8) {
    int32_t u4, v4;
    // Eight columns need four chroma samples. memcpy reads just those four bytes and asks for no
    // alignment.
    std::memcpy(&u4, u + x / 2, 4);
    std::memcpy(&v4, v + x / 2, 4);
    __m128i uu = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(u4), zero), c128);
    __m128i vv = _mm_sub_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v4), zero), c128);
    uu = _mm_unpacklo_epi16(uu, uu);  // each chroma sample serves two columns
    vv = _mm_unpacklo_epi16(vv, vv);
    // The same factors and rounding as JpegTerms; change both together.
    __m128i tr = _mm_add_epi16(_mm_mullo_epi16(vv, _mm_set1_epi16(45)), c16);
    __m128i tg = _mm_sub_epi16(_mm_sub_epi16(c16, _mm_mullo_epi16(uu, _mm_set1_epi16(11))),
                               _mm_mullo_epi16(vv, _mm_set1_epi16(23)));
    __m128i tb = _mm_add_epi16(_mm_mullo_epi16(uu, _mm_set1_epi16(57)), c16);
    JpegEight(d0 + 4 * x, y0 + x, tr, tg, tb);
    if (d1) JpegEight(d1 + 4 * x, y1 + x, tr, tg, tb);
  }
  // x is a multiple of eight here, so x / 2 still names the right chroma sample, and the last
  // column of an odd width finds its own.
  for (; x < width; ++x) {
    JpegTerms t(u[x / 2], v[x / 2]);
    JpegPixel(d0 + 4 * x, y0[x], t);
    if (d1) JpegPixel(d1 + 4 * x, y1[x], t);
  }
}

// B8G8R8A8 to YUYV: luma of one pixel and chroma of a pair's sums (or of a
// lone pixel, at half the shift).
inline uint8_t VideoLuma(int r, int g, int b) { return uint8_t((263 * r + 516 * g + 100 * b + 16896) >> 10); }

// One plane's samples through a per-sample rule.
template <class Rows, class ConstRows, class Rule>
void MapPlane(LImageBuffer& destination, const LImageBuffer& source, int samples, Rule rule) {
  // The iterator types choose the plane, so one loop serves Y, U and V. It ends when either image
  // runs out of rows.
  Rows d(destination);
  for (ConstRows s(source); s && d; ++s, ++d) {
    const uint8_t* in = s.Get();
    uint8_t* out = d.Get();
    for (int i = 0; i < samples; ++i) out[i] = rule(in[i]);
  }
}

// U and V share one rule and the chroma width; luma has its own rule and the full width.
template <class LumaRule, class ChromaRule>
void MapPlanes(LImageBuffer& destination, const LImageBuffer& source, LumaRule luma, ChromaRule chroma) {
  int w = source.GetWidth(), cw = source.GetFormat().GetChromaWidth();
  MapPlane<LImageScanlineIterator, LImageScanlineConstIterator>(destination, source, w, luma);
  MapPlane<LImageScanlineIteratorU, LImageScanlineConstIteratorU>(destination, source, cw, chroma);
  MapPlane<LImageScanlineIteratorV, LImageScanlineConstIteratorV>(destination, source, cw, chroma);
}

uint8_t* MutableRow(const LImageBuffer& image) {
  // libyuv takes its sources through const pointers; nothing writes here.
  return const_cast<LImageBuffer&>(image).GetPictureRow(0);
}

}  // namespace

template <class D, class Rule>
void LConvertYUV420PTo(LImageBuffer& destination, const LImageBuffer& source) {
  if (!MatchingFromPlanar(destination, D::kPixelFormat, source)) return;
  const int width = source.GetWidth();
  ForEachRowPair(
      LImageScanlineIterator(destination), source,
      [&](uint8_t* r0, uint8_t* r1, const uint8_t* y0, const uint8_t* y1, const uint8_t* u, const uint8_t* v) {
        D* d0 = reinterpret_cast<D*>(r0);
        D* d1 = reinterpret_cast<D*>(r1);
        const uint8_t* crop = Crop();
        LPFB8G8R8 bgr;
        int unusedY;
        // The chroma terms are worked out once per block and reused for up to four pixels.
        for (int x = 0; x < width; x += 2) {
          int tr, tg, tb;
          Rule::Terms(u[x / 2], v[x / 2], tr, tg, tb);
          // Drops the missing column of an odd width: at width 3, x = 2 writes only column 2, with
          // chroma sample 1.
          for (int k = 0; k < 2 && x + k < width; ++k) {
            Rule::YUVToRGB2(tr, tg, tb, y0[x + k], crop, bgr, unusedY);
            StoreBGR(d0[x + k], bgr);
            if (d1) {
              Rule::YUVToRGB2(tr, tg, tb, y1[x + k], crop, bgr, unusedY);
              StoreBGR(d1[x + k], bgr);
            }
          }
        }
      });
}

// The template bodies live in this file, so each pixel type and rule a caller may use needs a line
// here; a new pair without one fails at link time.
template void LConvertYUV420PTo<LPFB8G8R8A8, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUV420PTo<LPFB8G8R8, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUV420PTo<LPFB5G6R5, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUV420PTo<LPFB5G5R5A1, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUV420PTo<LPFB5G5R5X1, LConvertYUVBaseCCIR>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUV420PTo<LPFB8G8R8, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUV420PTo<LPFB5G6R5, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUV420PTo<LPFB5G5R5A1, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUV420PTo<LPFB5G5R5X1, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUV420PTo<LPFB8G8R8A8, LConvertYUVBase>(LImageBuffer&, const LImageBuffer&);

void LConvertYUV420PToB8G8R8A8CCIR(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, LPF_B8G8R8A8, source, LPF_YUV420P)) return;
  // A true result means the picture is done. Otherwise the block converter below writes the whole
  // picture, with flat chroma per block instead of interpolated.
  if (LConvertYUV420PToARGBFiltered(source.GetPictureRow(0), source.GetPictureStride(), source.GetFirstScanLineU(),
                                    int(source.GetStrideU()), source.GetFirstScanLineV(), int(source.GetStrideV()),
                                    destination.GetPictureRow(0), destination.GetPictureStride(),
                                    destination.GetWidth(), destination.GetHeight()))
    return;
  LConvertYUV420PTo<LPFB8G8R8A8, LConvertYUVBaseCCIR>(destination, source);
}

// The vector code writes four bytes per pixel in B,G,R,A order, hence the strict check for
// B8G8R8A8; other RGB types go through LConvertYUV420PTo.
void LConvertYUVJ420PToB8G8R8A8(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, LPF_B8G8R8A8, source, LPF_YUVJ420P)) return;
  const int width = destination.GetWidth();
  ForEachRowPair(LImageScanlineIterator(destination), source,
                 [&](uint8_t* d0, uint8_t* d1, const uint8_t* y0, const uint8_t* y1, const uint8_t* u,
                     const uint8_t* v) { JpegRows(d0, d1, y0, y1, u, v, width); });
}

template <class D>
void LConvertYUYV422To(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, D::kPixelFormat, source, LPF_YUYV422)) return;
  const int width = source.GetWidth();
  const uint8_t* crop = Crop();
  LImageScanlineIterator d(destination);
  for (LImageScanlineConstIterator s(source); s && d; ++s, ++d) {
    const uint8_t* group = s.Get();
    D* out = reinterpret_cast<D*>(d.Get());
    LPFB8G8R8 bgr;
    int unusedY;
    // A group is Y0 U Y1 V and covers two pixels, so group moves four bytes for each two columns.
    for (int x = 0; x < width; x += 2, group += 4) {
      int tr, tg, tb;
      LConvertYUVBaseCCIR::Terms(group[1], group[3], tr, tg, tb);
      LConvertYUVBaseCCIR::YUVToRGB2(tr, tg, tb, group[0], crop, bgr, unusedY);
      StoreBGR(out[x], bgr);
      // The last group of an odd width still holds four bytes, but its second luma has no column
      // to go to.
      if (x + 1 < width) {
        LConvertYUVBaseCCIR::YUVToRGB2(tr, tg, tb, group[2], crop, bgr, unusedY);
        StoreBGR(out[x + 1], bgr);
      }
    }
  }
}

template void LConvertYUYV422To<LPFB8G8R8A8>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUYV422To<LPFB8G8R8>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUYV422To<LPFB5G6R5>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUYV422To<LPFB5G5R5A1>(LImageBuffer&, const LImageBuffer&);
template void LConvertYUYV422To<LPFB5G5R5X1>(LImageBuffer&, const LImageBuffer&);

void LConvertB8G8R8A8ToYUYV422(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, LPF_YUYV422, source, LPF_B8G8R8A8)) return;
  const int width = source.GetWidth();
  LImageScanlineIterator d(destination);
  for (LImageScanlineConstIterator s(source); s && d; ++s, ++d) {
    const uint8_t* p = s.Get();
    uint8_t* out = d.Get();
    int x = 0;
    for (; x + 1 < width; x += 2, p += 8, out += 4) {
      int b0 = p[0], g0 = p[1], r0 = p[2], b1 = p[4], g1 = p[5], r1 = p[6];
      // Chroma works on sums of the two pixels, not on a halved average, so no precision is lost;
      // the shift of 11 instead of 10 does the halving.
      int sr = r0 + r1, sg = g0 + g1, sb = b0 + b1;
      out[0] = VideoLuma(r0, g0, b0);
      // The factors add up to zero, so any grey gives 1023 >> 11 = 0 and exactly 128. Two red
      // pixels give -76497 >> 11 = -38, so U = 90. Results stay within 16 to 240 and need no
      // clamp.
      out[1] = uint8_t(128 + ((-152 * sr - 298 * sg + 450 * sb + 1023) >> 11));
      out[2] = VideoLuma(r1, g1, b1);
      out[3] = uint8_t(128 + ((450 * sr - 377 * sg - 73 * sb + 1023) >> 11));
    }
    // A lone last pixel fills its whole group: its luma goes in twice, and its own chroma is taken
    // with half the rounding and a shift of 10, which matches a pair of equal pixels.
    if (x < width) {
      int b = p[0], g = p[1], r = p[2];
      out[0] = out[2] = VideoLuma(r, g, b);
      out[1] = uint8_t(128 + ((-152 * r - 298 * g + 450 * b + 511) >> 10));
      out[3] = uint8_t(128 + ((450 * r - 377 * g - 73 * b + 511) >> 10));
    }
  }
}

// Base is only a tag that picks the converter at compile time. The header gives the general
// template no body, so just these two tags can be used.
template <>
void LConvertB8G8R8A8ToYUV420P<LConvertRGBToYUV420PBase>(LImageBuffer& destination, const LImageBuffer& source) {
  LConvertB8G8R8A8ToYUV420P_LIBYUV(destination, source);
}

template <>
void LConvertB8G8R8A8ToYUV420P<LConvertRGBToYUVJ420PBase>(LImageBuffer& destination, const LImageBuffer& source) {
  LConvertB8G8R8A8ToYUVJ420P_LIBYUV(destination, source);
}

void LConvertB8G8R8A8ToYUV420P_LIBYUV(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, LPF_YUV420P, source, LPF_B8G8R8A8)) return;
  // Planes are passed as a first picture row with its stride, so the routine can follow either row
  // order.
  LConvertARGBToYUV420PFiltered(source.GetPictureRow(0), source.GetPictureStride(), destination.GetPictureRow(0),
                                destination.GetPictureStride(), destination.GetFirstScanLineU(),
                                int(destination.GetStrideU()), destination.GetFirstScanLineV(),
                                int(destination.GetStrideV()), destination.GetWidth(), destination.GetHeight());
}

void LConvertB8G8R8A8ToYUVJ420P_LIBYUV(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, LPF_YUVJ420P, source, LPF_B8G8R8A8)) return;
  LConvertARGBToYUVJ420P(MutableRow(source), source.GetPictureStride(), destination.GetPictureRow(0),
                         destination.GetPictureStride(), destination.GetFirstScanLineU(), int(destination.GetStrideU()),
                         destination.GetFirstScanLineV(), int(destination.GetStrideV()), destination.GetWidth(),
                         destination.GetHeight());
}

void LConvertYUV420PToYUYV422(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, LPF_YUYV422, source, LPF_YUV420P)) return;
  const int width = source.GetWidth();
  // One group per chroma sample, so an odd width still gets its last, half-used group.
  const int groups = source.GetFormat().GetChromaWidth();
  auto row = [&](uint8_t* out, const uint8_t* y, const uint8_t* u, const uint8_t* v) {
    for (int g = 0; g < groups; ++g, out += 4) {
      out[0] = y[2 * g];
      out[1] = u[g];
      // The last group of an odd width has no second pixel; repeat the first
      // rather than read past the row.
      out[2] = 2 * g + 1 < width ? y[2 * g + 1] : y[2 * g];
      out[3] = v[g];
    }
  };
  ForEachRowPair(
      LImageScanlineIterator(destination), source,
      [&](uint8_t* d0, uint8_t* d1, const uint8_t* y0, const uint8_t* y1, const uint8_t* u, const uint8_t* v) {
        // Both rows of a pair repeat the same chroma row, since 4:2:2 has twice the chroma rows of
        // 4:2:0.
        row(d0, y0, u, v);
        if (d1) row(d1, y1, u, v);
      });
}

void LConvertYUYV422ToYUV420P(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, LPF_YUV420P, source, LPF_YUYV422)) return;
  const int width = source.GetWidth();
  LImageScanlineIterator y(destination);
  LImageScanlineIteratorU u(destination);
  LImageScanlineIteratorV v(destination);
  int rowIndex = 0;
  for (LImageScanlineConstIterator s(source); s && y && u && v; ++s, ++y, ++rowIndex) {
    const uint8_t* group = s.Get();
    uint8_t* luma = y.Get();
    // Chroma is copied from even rows only, without averaging in the odd row below.
    const bool chromaRow = rowIndex % 2 == 0;
    for (int x = 0; x < width; x += 2, group += 4) {
      luma[x] = group[0];
      if (x + 1 < width) luma[x + 1] = group[2];
      if (chromaRow) {
        u.Get()[x / 2] = group[1];
        v.Get()[x / 2] = group[3];
      }
    }
    // The chroma iterators move after the odd row, so they stay on one chroma row for two source
    // rows. With an odd height the last row is even and still writes its chroma.
    if (!chromaRow) {
      ++u;
      ++v;
    }
  }
}

void LConvertYUV420PToYUVJ420P(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, LPF_YUVJ420P, source, LPF_YUV420P)) return;
  const uint8_t* crop = Crop();
  // Luma is 1192 * (s - 16) plus 512 for rounding: 128 gives 134016 >> 10 = 130. Samples outside
  // video range run past the ends, as 0 gives -19 and 255 gives 278, so the table has to clamp
  // them. Chroma keeps 128 fixed: 131584 >> 10 = 128.
  MapPlanes(
      destination, source, [crop](uint8_t s) { return crop[(1192 * s - 18560) >> 10]; },
      [crop](uint8_t s) { return crop[(1161 * s - 17024) >> 10]; });
}

void LConvertYUVJ420PToYUV420P(LImageBuffer& destination, const LImageBuffer& source) {
  if (!Matching(destination, LPF_YUV420P, source, LPF_YUVJ420P)) return;
  // Luma needs no clamp, since 0 gives 16 and 255 gives 235. Chroma 0 would give 16000 >> 10 = 15,
  // just under the video range, so max lifts it to 16; 255 gives 240.
  MapPlanes(
      destination, source, [](uint8_t s) { return uint8_t((879 * s + 16896) >> 10); },
      [](uint8_t s) { return uint8_t(std::max(16, (903 * s + 16000) >> 10)); });
}

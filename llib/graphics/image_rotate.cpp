/*
 * Turns a picture by quarter turns and cuts a rectangle out of the turned result, filling whatever
 * lies outside it. Packed images come in through RotateClipBuffer, planar 4:2:0 images plane by
 * plane through ProcessPlane, and both end in RotateClip. That fills the borders, works out the
 * overlap and hands it to CopyOverlap, which copies rows, reverses them or goes on to the tiled
 * quarter turn. Rectangles are in coordinates of the turned image, and a positive angle turns
 * clockwise. Source and destination must be separate buffers, since the borders are filled before
 * any source pixel is read.
 */
#include "llib/graphics/image_rotate.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "llib/graphics/blank_image.h"
#include "llib/graphics/pixel_format.h"

namespace {

// A pixel as plain bytes: it has no alignment needs and lets pointers step by whole pixels, 3-byte
// ones included.
template <int N>
struct Sample {
  uint8_t bytes[N];
};

// A picture as rows in picture order: row y at base + y x pitch.
template <class Byte>
struct Surface {
  // The top row of the picture, which a bottom-up buffer stores last; the pitch is signed so that
  // it can then be negative.
  Byte* base;
  ptrdiff_t pitch;
  int width, height;
  Byte* Row(int y) const { return base + y * pitch; }
};

// A quarter turn exchanges width and height; 0 and 180 keep them.
bool Turned(int angle) { return angle % 180 != 0; }

// A rectangle that ends exactly at 0 or starts exactly at the bottom edge does not count as
// outside. On a turned height of 100, top = 101 gives the opaque black image, while top = 100 goes
// on to RotateClip and is zero-filled there.
bool WhollyOutside(const LRectangle& r, int turnedWidth, int turnedHeight) {
  // "top > height", not ">=": a rectangle starting on the bottom edge is zero-filled, not black.
  return r.right < 0 || r.bottom < 0 || r.left >= turnedWidth || r.top > turnedHeight;
}

// Quarter turns go block by block. A block's output columns are source
// rows: 256 of them keep the source lines the block touches in the cache
// while successive output rows take the next pixels of those lines (measured
// best among 6 to 4096 at 1080p and 4K).
constexpr int kTileRows = 256, kTileColumns = 256;

// Output pixel (i, j) of the overlap: for 90, source column T + i read upwards
// from source row sh - 1 - L; for 270, source column sw - 1 - T - i read
// downwards from source row L.
template <int N>
const uint8_t* QuarterTurnSource(const Surface<const uint8_t>& in, bool clockwise, int L, int T, int i, int j) {
  // On a source 4 wide and 3 high with L = T = 0, output pixel (0, 0) comes from column 0, row 2
  // for 90 (the bottom-left corner) and from column 3, row 0 for 270 (the top-right corner).
  const int column = clockwise ? T + i : in.width - 1 - T - i;
  const int row = clockwise ? in.height - 1 - L - j : L + j;
  return in.Row(row) + column * N;
}

// Four by four 32-bit pixels: four source rows in, transposed, four output
// rows out (in reverse order for 270, whose source columns run the other way).
template <bool kClockwise>
inline void QuarterTurnBlock4(uint8_t* d, ptrdiff_t outPitch, const uint8_t* s, ptrdiff_t step) {
  // Unaligned loads, because s may start at any pixel of a row. The step is in bytes and negative
  // when the source is walked upwards.
  __m128i r0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
  __m128i r1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + step));
  __m128i r2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * step));
  __m128i r3 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * step));
  // Interleaving 32-bit and then 64-bit halves turns rows into columns: t0 holds r0[0], r1[0],
  // r0[1], r1[1], and c0 becomes r0[0], r1[0], r2[0], r3[0], the first source column.
  __m128i t0 = _mm_unpacklo_epi32(r0, r1), t1 = _mm_unpackhi_epi32(r0, r1);
  __m128i t2 = _mm_unpacklo_epi32(r2, r3), t3 = _mm_unpackhi_epi32(r2, r3);
  __m128i c0 = _mm_unpacklo_epi64(t0, t2), c1 = _mm_unpackhi_epi64(t0, t2);
  __m128i c2 = _mm_unpacklo_epi64(t1, t3), c3 = _mm_unpackhi_epi64(t1, t3);
  // For 270 the first output row needs the highest of the four source columns, which the transpose
  // leaves in c3.
  if constexpr (!kClockwise) {
    std::swap(c0, c3);
    std::swap(c1, c2);
  }
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d), c0);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + outPitch), c1);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 2 * outPitch), c2);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 3 * outPitch), c3);
}

// Turns the w x h overlap by 90 or 270. Output pixel (ox, oy) receives the turned image's pixel
// (L, T). The tiles change only the order of the work: every output pixel is written once, by the
// 4 x 4 blocks or by one of the two loops that finish the edges.
template <int N, bool kClockwise>
void RotateLoopAdvance(const Surface<uint8_t>& out, int ox, int oy, int w, int h, const Surface<const uint8_t>& in,
                       int L, int T) {
  using S = Sample<N>;
  // Walking j (output columns) goes up the source for 90, down for 270.
  const ptrdiff_t step = kClockwise ? -in.pitch : in.pitch;
  for (int i0 = 0; i0 < h; i0 += kTileRows) {
    const int i1 = std::min(h, i0 + kTileRows);
    for (int j0 = 0; j0 < w; j0 += kTileColumns) {
      const int j1 = std::min(w, j0 + kTileColumns);
      int i = i0;
      // Only 4-byte pixels fill a 16-byte register evenly by four; other sizes leave i at i0 and
      // go entirely through the loop below.
      if constexpr (N == 4) {
        // Four whole output rows must remain in the tile, so the 16 bytes loaded per source row
        // stay within the overlap's columns.
        for (; i + 4 <= i1; i += 4) {
          // The block's four output rows come from four adjacent source
          // columns, the lowest of which is column (i + 3) for 270.
          const uint8_t* s = QuarterTurnSource<4>(in, kClockwise, L, T, kClockwise ? i : i + 3, j0);
          uint8_t* d = out.Row(oy + i) + (ox + j0) * 4;
          int j = j0;
          // One block uses up four source rows (4 * step) and fills four output pixels (16 bytes)
          // in each of four rows.
          for (; j + 4 <= j1; j += 4, s += 4 * step, d += 16) QuarterTurnBlock4<kClockwise>(d, out.pitch, s, step);
          // The last one to three columns that do not fill a block: with 10 columns the blocks
          // cover 0 to 7 and this loop does 8 and 9 for all four rows.
          for (int k = i; k < i + 4; ++k)
            for (int jj = j; jj < j1; ++jj)
              std::memcpy(out.Row(oy + k) + (ox + jj) * N, QuarterTurnSource<N>(in, kClockwise, L, T, k, jj), N);
        }
      }
      // The rows left over after the blocks, or every row of the tile when N is not 4.
      for (; i < i1; ++i) {
        S* d = reinterpret_cast<S*>(out.Row(oy + i)) + ox;
        const uint8_t* s = QuarterTurnSource<N>(in, kClockwise, L, T, i, j0);
        for (int j = j0; j < j1; ++j, s += step) std::memcpy(&d[j], s, N);
      }
    }
  }
}

// Copies w x h pixels to (ox, oy) of the output, starting from pixel (L, T) of the turned image.
// The caller must pass an overlap already clipped to both pictures, as nothing is checked here.
template <int N>
void CopyOverlap(const Surface<uint8_t>& out, int ox, int oy, int w, int h, const Surface<const uint8_t>& in, int angle,
                 int L, int T) {
  using S = Sample<N>;
  switch (angle) {
    case 0:
      for (int i = 0; i < h; ++i) std::memcpy(out.Row(oy + i) + ox * N, in.Row(T + i) + L * N, size_t(w) * N);
      return;
    case 180:
      for (int i = 0; i < h; ++i) {
        S* d = reinterpret_cast<S*>(out.Row(oy + i)) + ox;
        // Turned pixel (L, T + i) lies in the source counted from the opposite corner. In a 10 x 8
        // source with L = 2, T = 1 and i = 0 that is column 7, row 6, from where the pixels are
        // read leftwards.
        const S* s = reinterpret_cast<const S*>(in.Row(in.height - 1 - T - i)) + (in.width - 1 - L);
        for (int j = 0; j < w; ++j) std::memcpy(&d[j], s - j, N);
      }
      return;
    case 90: RotateLoopAdvance<N, true>(out, ox, oy, w, h, in, L, T); return;
    case 270: RotateLoopAdvance<N, false>(out, ox, oy, w, h, in, L, T); return;
    default: return;  // other angles copy nothing
  }
}

// Fills what lies outside the turned image and copies the rest.
void RotateClip(const Surface<uint8_t>& out, const Surface<const uint8_t>& in, int bytesPerPixel, int angle,
                const LRectangle& r, uint8_t fill) {
  // Size of the turned image. From the rectangle only left and top are used below; the output's
  // own size stands for its right and bottom, so callers have to make the two agree.
  const int tw = Turned(angle) ? in.height : in.width;
  const int th = Turned(angle) ? in.width : in.height;
  const int ow = out.width, oh = out.height;
  // The overlap in output coordinates, in 64 bits against far-off rectangles.
  auto clampTo = [](int64_t v, int limit) { return int(std::clamp<int64_t>(v, 0, limit)); };
  // With a turned width of 100 and an output 20 wide, left = -5 gives x0 = 5 and x1 = 20, so five
  // columns are border; left = 90 gives x0 = 0 and x1 = 10, with the border on the right.
  const int x0 = clampTo(-int64_t(r.left), ow), x1 = clampTo(int64_t(tw) - r.left, ow);
  const int y0 = clampTo(-int64_t(r.top), oh), y1 = clampTo(int64_t(th) - r.top, oh);
  const bool overlap = x0 < x1 && y0 < y1;
  const size_t b = size_t(bytesPerPixel);
  // Only pixels outside the overlap are filled; those inside are left for CopyOverlap. Without an
  // overlap every row is filled whole.
  for (int y = 0; y < oh; ++y) {
    uint8_t* row = out.Row(y);
    if (!overlap || y < y0 || y >= y1) {
      std::memset(row, fill, size_t(ow) * b);
    } else {
      std::memset(row, fill, size_t(x0) * b);
      std::memset(row + size_t(x1) * b, fill, size_t(ow - x1) * b);
    }
  }
  if (!overlap) return;
  // A negative left has already moved x0 to the right, so reading starts at 0; otherwise x0 is 0
  // and left itself is the first turned column. Top works the same way.
  const int L = std::max(r.left, 0), T = std::max(r.top, 0);
  const int w = x1 - x0, h = y1 - y0;
  // Makes the pixel size a compile-time constant, so that each memcpy of a pixel has a fixed
  // length.
  switch (bytesPerPixel) {
    case 1: CopyOverlap<1>(out, x0, y0, w, h, in, angle, L, T); return;
    case 2: CopyOverlap<2>(out, x0, y0, w, h, in, angle, L, T); return;
    case 3: CopyOverlap<3>(out, x0, y0, w, h, in, angle, L, T); return;
    case 4: CopyOverlap<4>(out, x0, y0, w, h, in, angle, L, T); return;
    default: return;
  }
}

// For rectangles wholly outside the picture. It differs from the zero fill of RotateClip, which
// leaves BGRA borders with alpha 0.
constexpr LGuiColorAlpha kOpaqueBlack(0, 0, 0, 255);

}  // namespace

LImgProRotoClip::LImgProRotoClip(int angle, const LRectangle& rect) : angle_(NormalizeAngle(angle)) { SetRect(rect); }

// The remainder takes the sign of the angle, hence the correction: -90 becomes 270, 450 becomes
// 90. CopyOverlap compares with 0, 90, 180 and 270 and relies on this form.
int LImgProRotoClip::NormalizeAngle(int angle) {
  int a = angle % 360;
  return a < 0 ? a + 360 : a;
}

// Corners may be given in any order; {30, 0, 10, 20} as left, top, right, bottom becomes {10, 0,
// 30, 20}.
void LImgProRotoClip::NormalizeRect(LRectangle& rect) {
  if (rect.bottom < rect.top) std::swap(rect.top, rect.bottom);
  if (rect.right < rect.left) std::swap(rect.left, rect.right);
}

void LImgProRotoClip::SetRect(const LRectangle& rect) {
  rect_ = rect;
  NormalizeRect(rect_);
}

// Right and bottom are exclusive: left 10 and right 30 give a width of 20. The destination must
// have exactly this size.
void LImgProRotoClip::GetOutputDimensions(int& width, int& height) const {
  width = rect_.right - rect_.left;
  height = rect_.bottom - rect_.top;
}

LProcessResult RotateClipBuffer(LImageBuffer& destination, const LImageBuffer& source, int angle, int bytesPerPixel,
                                const LRectangle& rect) {
  const int tw = Turned(angle) ? source.GetHeight() : source.GetWidth();
  const int th = Turned(angle) ? source.GetWidth() : source.GetHeight();
  // Tested before anything else, so a destination of another size or format is still blanked here
  // instead of being refused.
  if (WhollyOutside(rect, tw, th)) {
    LCreateBlankImage(destination, kOpaqueBlack);
    return kLProcessCompleted;
  }
  // An image that is not valid counts as nothing to do, not as a failure.
  if (!destination.IsValid() || !source.IsValid()) return kLProcessCompleted;
  // Both images must share the format, and the size is compared in 64 bits because the difference
  // of two far-apart edges can exceed an int.
  if (destination.GetPixelFormat() != source.GetPixelFormat() ||
      LPixelFormatBytesPerPixel(source.GetPixelFormat()) != bytesPerPixel ||
      int64_t(destination.GetWidth()) != int64_t(rect.right) - rect.left ||
      int64_t(destination.GetHeight()) != int64_t(rect.bottom) - rect.top)
    return kLProcessFailed;
  // Starting at picture row 0 with the picture stride lets either image be stored bottom-up.
  Surface<uint8_t> out{destination.GetPictureRow(0), destination.GetPictureStride(), destination.GetWidth(),
                       destination.GetHeight()};
  Surface<const uint8_t> in{source.GetPictureRow(0), source.GetPictureStride(), source.GetWidth(), source.GetHeight()};
  RotateClip(out, in, bytesPerPixel, angle, rect, 0);
  return kLProcessCompleted;
}

// Accepts just the packed RGB formats; planar images are the business of LImgProRotoClipYUV420P.
LProcessResult LImgProRotoClip::ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const {
  switch (source.GetPixelFormat()) {
    case LPF_B8G8R8A8:
    case LPF_B8G8R8:
    case LPF_B5G6R5:
    case LPF_B5G5R5A1:
    case LPF_B5G5R5X1:
      return RotateClipBuffer(destination, source, angle_, LPixelFormatBytesPerPixel(source.GetPixelFormat()), rect_);
    default: return kLProcessFailed;
  }
}

// The process is not consulted: the turn runs to its end without progress reports or stops.
LProcessResult LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProRotoClip& roto,
                                  LProcessInterface&) {
  return roto.ProcessImage(destination, source);
}

// The validity check comes first here, so an image that is not valid stays as it is even when the
// rectangle lies outside. The result is dropped.
void LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProRotoClip& roto) {
  if (!destination.IsValid() || !source.IsValid()) return;
  roto.ProcessImage(destination, source);
}

LImgProRotoClipYUV420P::LImgProRotoClipYUV420P(int angle, const LRectangle& rect) : roto(angle, rect) {
  InitBlankColor();
}

// Black in limited-range YUV, where chroma is neutral at 128; zeros in all three planes would show
// as green.
void LImgProRotoClipYUV420P::InitBlankColor() {
  fillY = 16;
  fillU = fillV = 128;
}

// Handles one plane of one-byte samples. The plane's width and height set the output size, and the
// rectangle gives only the position. A missing or empty plane is skipped.
void LImgProRotoClipYUV420P::ProcessPlane(uint8_t* destination, int width, uint32_t stride, int height,
                                          const uint8_t* source, int sourceWidth, uint32_t sourceStride,
                                          int sourceHeight, int angle, const LRectangle& rect, int fill) {
  if (!destination || !source || width < 1 || height < 1) return;
  Surface<uint8_t> out{destination, ptrdiff_t(stride), width, height};
  Surface<const uint8_t> in{source, ptrdiff_t(sourceStride), sourceWidth, sourceHeight};
  RotateClip(out, in, 1, angle, rect, uint8_t(fill));
}

// Reports nothing back: when format or size do not fit, the destination simply keeps its contents.
void LImgProRotoClipYUV420P::ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const {
  const int angle = roto.GetAngle();
  const LRectangle& r = roto.GetRect();
  const int tw = Turned(angle) ? source.GetHeight() : source.GetWidth();
  const int th = Turned(angle) ? source.GetWidth() : source.GetHeight();
  if (WhollyOutside(r, tw, th)) {
    LCreateBlankImage(destination, kOpaqueBlack);
    return;
  }
  if (!destination.IsValid() || !source.IsValid()) return;
  if (!LPixelFormatIsPlanar420(source.GetPixelFormat()) || destination.GetPixelFormat() != source.GetPixelFormat())
    return;
  if (int64_t(destination.GetWidth()) != int64_t(r.right) - r.left ||
      int64_t(destination.GetHeight()) != int64_t(r.bottom) - r.top)
    return;
  const LImageFormat& d = destination.GetFormat();
  const LImageFormat& s = source.GetFormat();
  ProcessPlane(destination.GetData(), d.width, d.stride, d.height, source.GetData(), s.width, s.stride, s.height, angle,
               r, fillY);
  const int dcw = d.GetChromaWidth(), dch = d.GetChromaHeight();
  // The shift takes 11 to 5 and -3 to -2, whereas a division would take -3 to -1 and so place the
  // chroma differently on either side of zero.
  const int left = r.left >> 1, top = r.top >> 1;  // halved toward minus infinity
  // Sized from the destination's chroma planes, not by halving right and bottom, so it fits them
  // however odd sizes are rounded.
  const LRectangle chroma(left, top, left + dcw, top + dch);
  ProcessPlane(destination.GetFirstScanLineU(), dcw, d.strideU, dch, source.GetFirstScanLineU(), s.GetChromaWidth(),
               s.strideU, s.GetChromaHeight(), angle, chroma, fillU);
  ProcessPlane(destination.GetFirstScanLineV(), dcw, d.strideV, dch, source.GetFirstScanLineV(), s.GetChromaWidth(),
               s.strideV, s.GetChromaHeight(), angle, chroma, fillV);
}

/*
 * Resizes packed RGB images by bilinear mixing or by picking the nearest pixel. The entry points
 * lead to Dispatch, which requires two valid images of one format and selects the pixel type for
 * the scaler's template. The bilinear scaler places scaled source rows in the destination and
 * mixes the rows between them from those, so the destination is also its working space; BGRA first
 * tries a table-driven form with the same result. The nearest scaler works out its column and row
 * positions once and then copies pixels.
 */
#include "llib/graphics/image_scale.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include "llib/gen/arrays.h"
#include "llib/graphics/image_scale_bgra.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/graphics/scale_walk.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Division truncates, so n steps of entry n never pass 255: three steps of 85 make 255, two of 127
// make 254. The loop starts at 1 to avoid dividing by zero.
constexpr std::array<unsigned char, 256> kDivTable = [] {
  std::array<unsigned char, 256> t{};
  for (int n = 1; n < 256; ++n) t[n] = (unsigned char)(255 / n);
  return t;
}();

// True where each channel fills a byte of its own. The 16-bit formats pack channels across byte
// borders, so mixing their bytes would carry bits from one channel into another.
template <class P>
constexpr bool kBytePixel = std::is_same_v<P, LPFB8G8R8A8> || std::is_same_v<P, LPFB8G8R8>;

// Two rows mixed pixel by pixel; byte pixels mix byte by byte, which is the
// same and lets the compiler use vector lanes.
template <class P>
void MixRows(P* out, const P* a, const P* b, int weight, int count) {
  if constexpr (kBytePixel<P>) {
    auto* o = reinterpret_cast<unsigned char*>(out);
    auto* x = reinterpret_cast<const unsigned char*>(a);
    auto* y = reinterpret_cast<const unsigned char*>(b);
    // The count is in bytes: four LPFB8G8R8 pixels make 12. For BGRA this includes alpha, in
    // agreement with lerp.
    const int n = count * int(sizeof(P));
    for (int i = 0; i < n; ++i) o[i] = (unsigned char)LScaleBiMix(x[i], y[i], weight);
  } else {
    for (int i = 0; i < count; ++i) LImgProScaleBi::lerp(a[i], b[i], weight, out[i]);
  }
}

// True for a single row as well as a single column. The walks count steps, size minus one, and
// such an image has none along that side.
bool OneWide(const LImageBuffer& image) { return image.GetWidth() == 1 || image.GetHeight() == 1; }

}  // namespace

// The table has static lifetime, so scalers keep the bare pointer and nobody frees it.
const unsigned char* LScaleBiHelperGetDivTable() { return kDivTable.data(); }

// Mixes one pixel channel by channel; with weight 128, 100 and 50 give (25600 - 6400) >> 8 = 75.
// The 16-bit formats are widened to 8 bits per channel, mixed, and cut back by dropping the low
// bits.
template <class P>
void LImgProScaleBi::lerp(const P& a, const P& b, int w, P& out) {
  if constexpr (std::is_same_v<P, LPFB8G8R8A8>) {
    out.a = (uint8_t)LScaleBiMix(a.a, b.a, w);
  }
  if constexpr (kBytePixel<P>) {
    out.b = (uint8_t)LScaleBiMix(a.b, b.b, w);
    out.g = (uint8_t)LScaleBiMix(a.g, b.g, w);
    out.r = (uint8_t)LScaleBiMix(a.r, b.r, w);
  } else {
    unsigned r = unsigned(LScaleBiMix(a.R8(), b.R8(), w));
    unsigned g = unsigned(LScaleBiMix(a.G8(), b.G8(), w));
    unsigned bl = unsigned(LScaleBiMix(a.B8(), b.B8(), w));
    if constexpr (std::is_same_v<P, LPFB5G6R5>) {
      out.SetWord(uint16_t((r >> 3) << 11 | (g >> 2) << 5 | bl >> 3));
    } else {
      // A single bit cannot hold a mix, so alpha is set from 128 upwards and cleared at 127 or
      // less. The format without alpha keeps the top bit set.
      unsigned top = 0x8000;
      if constexpr (std::is_same_v<P, LPFB5G5R5A1>) top = LScaleBiMix(a.A8(), b.A8(), w) >= 128 ? 0x8000 : 0;
      out.SetWord(uint16_t(top | (r >> 3) << 10 | (g >> 3) << 5 | bl >> 3));
    }
  }
}

// D and S are the last pixel indexes, not counts. Equal sizes take the upward walk.
template <class P>
void LImgProScaleBi::DrawLine(P* dst, const P* src, int D, int S) const {
  if (D < S) {
    DrawLineDownscale(dst, src, D, S);
    return;
  }
  // The lambda fills the run between two neighbouring source pixels; k = 1 lands on dst[x - r].
  LScaleBiWalkUp(dst, src, D, S, [&](int x, int r, int s) {
    LScaleBiFillRun(table, r, [&](int k, int weight) { lerp(src[s - 1], src[s], weight, dst[x - r - 1 + k]); });
  });
}

template <class P>
void LImgProScaleBi::DrawLineDownscale(P* dst, const P* src, int D, int S) const {
  LScaleBiWalkDown(dst, src, D, S, table, &lerp<P>);
}

template <class P>
LProcessResult LImgProScaleBi::ProcessImage(LProcessInterface&, LImageBuffer& destination,
                                            const LImageBuffer& source) const {
  // Refused before anything is written. The process argument is unnamed because this scaler never
  // asks whether to stop.
  if (OneWide(destination) || OneWide(source) || !destination.IsValid() || !source.IsValid()) return kLProcessFailed;
  if constexpr (std::is_same_v<P, LPFB8G8R8A8>) {
    // False means the tap table could not be allocated. The destination is still untouched then,
    // and the pixel walk below does the work.
    if (LScaleBiBGRA(destination, source, table, LBgraRowKernelsBest())) return kLProcessCompleted;
  }
  const int D = destination.GetWidth() - 1, S = source.GetWidth() - 1;
  // The first callback scales a source row into a destination row. The second reads two
  // destination rows, so those must have been filled before it runs.
  LScaleBiWalkRows(
      table, destination.GetHeight() - 1, source.GetHeight() - 1,
      [&](int dy, int sy) { DrawLine(destination.GetPictureRowAs<P>(dy), source.GetPictureRowAs<P>(sy), D, S); },
      [&](int out, int a, int b, int weight) {
        MixRows(destination.GetPictureRowAs<P>(out), destination.GetPictureRowAs<P>(a),
                destination.GetPictureRowAs<P>(b), weight, D + 1);
      });
  return kLProcessCompleted;
}

LProcessResult LImgProScaleBi::ProcessImage(LImageBuffer& destination, const LImageBuffer& source) const {
  LProcessInterfaceVoid process;
  return LApplyImageProcess(destination, source, *this, process);
}

// Relies on Dispatch for the validity and format checks. Pixels are copied whole, so no channel is
// ever taken apart.
template <class P>
LProcessResult LImgProScaleNe::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                            const LImageBuffer& source) const {
  const int dw = destination.GetWidth(), dh = destination.GetHeight();
  const int sw = source.GetWidth(), sh = source.GetHeight();
  // Positions are kept inside the source whatever rectangle the caller gave.
  auto table = [](LArray<int>& t, int n, double start, double extent, int limit) {
    // Cuts the extent at the far edge, which also brings the huge default width down to the
    // source's own size.
    const double cut = std::min(extent, limit - start);
    for (int i = 0; i < n; ++i) {
      // Samples at the centre of each destination pixel: four source columns into two give 1 and
      // 3, two into four give 0, 0, 1, 1.
      const double v = (i + 0.5) * cut / n + start;
      // The range is tested before the conversion because turning an out-of-range double into an
      // int is undefined. Positions before the source use its first pixel, those past it the last.
      t[i] = v >= 0 ? (v < limit ? int(v) : limit - 1) : 0;
    }
  };
  LArray<int> columns, rows;
  columns.SetArrayCapacityLarge(size_t(dw));
  rows.SetArrayCapacityLarge(size_t(dh));
  if (!columns.GetData() || !rows.GetData()) return kLProcessFailed;
  table(columns, dw, left, width, sw);
  table(rows, dh, top, height, sh);
  for (int y = 0; y < dh; ++y) {
    // A stop leaves the rows above already written and the rest as they were.
    if (process.IsToStop()) return kLProcessStopped;
    P* out = destination.GetPictureRowAs<P>(y);
    const P* in = source.GetPictureRowAs<P>(rows[y]);
    for (int i = 0; i < dw; ++i) out[i] = in[columns[i]];
  }
  return kLProcessCompleted;
}

namespace {

// One pixel type P serves both images, which is why their formats must be equal. Sizes are left to
// the scaler.
template <class Scaler>
LProcessResult Dispatch(LImageBuffer& destination, const LImageBuffer& source, const Scaler& scaler,
                        LProcessInterface& process) {
  if (!destination.IsValid() || !source.IsValid()) return kLProcessFailed;
  if (destination.GetPixelFormat() != source.GetPixelFormat()) return kLProcessFailed;
  switch (source.GetPixelFormat()) {
    case LPF_B8G8R8A8: return scaler.template ProcessImage<LPFB8G8R8A8>(process, destination, source);
    case LPF_B8G8R8: return scaler.template ProcessImage<LPFB8G8R8>(process, destination, source);
    case LPF_B5G6R5: return scaler.template ProcessImage<LPFB5G6R5>(process, destination, source);
    case LPF_B5G5R5A1: return scaler.template ProcessImage<LPFB5G5R5A1>(process, destination, source);
    case LPF_B5G5R5X1: return scaler.template ProcessImage<LPFB5G5R5X1>(process, destination, source);
    default: return kLProcessFailed;
  }
}

}  // namespace

LProcessResult LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProScaleBi& scaler,
                                  LProcessInterface& process) {
  return Dispatch(destination, source, scaler, process);
}

// The result is dropped, so a refused one-pixel side leaves the destination unchanged without any
// sign to the caller.
void LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProScaleBi& scaler) {
  if (!destination.IsValid() || !source.IsValid()) return;
  LProcessInterfaceVoid process;
  Dispatch(destination, source, scaler, process);
}

LProcessResult LApplyImageProcess(LImageBuffer& destination, const LImageBuffer& source, const LImgProScaleNe& scaler,
                                  LProcessInterface& process) {
  return Dispatch(destination, source, scaler, process);
}

// These template bodies are visible only in this source file, so other files that call them, such
// as the BGRA test with DrawLine, need the instances to link.
#define QM_SCALE_INSTANCES(P)                                              \
  template void LImgProScaleBi::DrawLine<P>(P*, const P*, int, int) const; \
  template void LImgProScaleBi::lerp<P>(const P&, const P&, int, P&);
QM_SCALE_INSTANCES(LPFB8G8R8A8)
QM_SCALE_INSTANCES(LPFB8G8R8)
QM_SCALE_INSTANCES(LPFB5G6R5)
QM_SCALE_INSTANCES(LPFB5G5R5A1)
QM_SCALE_INSTANCES(LPFB5G5R5X1)
#undef QM_SCALE_INSTANCES

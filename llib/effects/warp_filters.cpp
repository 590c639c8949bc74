/*
 * Each filter maps backwards: for every destination pixel it works out which source position to
 * show and fetches it, blended or as a whole pixel. The fisheye scales the offset from the centre,
 * the waves add one shift per row and one per column, and the ripple looks up a column and a row
 * table. Source and destination need separate pixels, since a row already overwritten may still be
 * wanted as input. A pair that SameBGRA turns down leaves the destination untouched.
 */
#include "llib/effects/warp_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <emmintrin.h>

#include "llib/graphics/pixel_classes.h"
#include "llib/unix/work_pool.h"

namespace {

bool SameBGRA(const LImageBuffer& a, const LImageBuffer& b) {
  return a.IsValid() && b.IsValid() && a.GetPixelFormat() == LPF_B8G8R8A8 && b.GetPixelFormat() == LPF_B8G8R8A8 &&
         a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight();
}

// A pixel's four bytes as four floats.
__m128 Lanes(const uint8_t* p) {
  // memcpy reads the pixel at any alignment; unpacking against zero widens the bytes unsigned, so
  // 200 becomes 200.0.
  int32_t v;
  std::memcpy(&v, p, 4);
  const __m128i zero = _mm_setzero_si128();
  return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero));
}

void ClearRows(LImageBuffer& image) {
  for (int y = 0; y < image.GetHeight(); ++y) std::memset(image.GetPictureRow(y), 0, size_t(image.GetWidth()) * 4);
}

}  // namespace

// Fills a table of scales, then samples each pixel at centre + offset x scale x zoom. The loop
// skips pixels without a source, so the destination has to be cleared first. A stop is noticed
// before the first write and after each row; the rows below then stay cleared.
LProcessResult LImgProFisheye::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                            const LImageBuffer& source) const {
  if (!SameBGRA(destination, source)) return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;
  const int W = source.GetWidth(), H = source.GetHeight();
  // At a curvature of 0 the zoom is not applied either; without this branch d would be infinite,
  // every scale 1 and the picture zoomed.
  if (!std::isfinite(zoom_) || !std::isfinite(curvature_) || curvature_ == 0) {
    LImageBufferCopy(destination, source);
    return kLProcessCompleted;
  }
  ClearRows(destination);
  const int cx = W / 2, cy = H / 2;
  // d takes the sign of the curvature, which makes rmax negative for a pincushion. Multiplying as
  // floats keeps the squares from overflowing int.
  const float d = std::sqrt(float(H) * H + float(W) * W) / curvature_;
  const float rmax = std::sqrt(float(cy) * cy + float(cx) * cx) / d;
  std::vector<const uint8_t*> rows(static_cast<size_t>(H));
  for (int y = 0; y < H; ++y) rows[size_t(y)] = source.GetPictureRow(y);
  // The scale depends on the squared distance from the centre alone: one quadrant of it
  // serves all four, bit for bit.
  const int maxX = std::max(cx, W - 1 - cx), maxY = std::max(cy, H - 1 - cy);
  std::vector<float> scale(size_t(maxX + 1) * size_t(maxY + 1));
  for (int ay = 0; ay <= maxY; ++ay)
    for (int ax = 0; ax <= maxX; ++ax) {
      const float dx = float(ax), dy = float(ay);
      float x = std::sqrt((dx * dx + dy * dy) * 0.5f) / d;
      // With rmax negative the bracket pulls x below 0, furthest at the centre. On 100 x 60 at
      // curvature -1, x goes from -0.5 at the centre (scale 0.927) to -0.073 in the corner
      // (0.998). At curvature 1 the scale falls instead, from 1 to 0.961.
      if (curvature_ < 0) x = std::fabs(x) + (rmax - std::sqrt(rmax * rmax - x * x)) * 0.5f;
      scale[size_t(ay) * (maxX + 1) + ax] = x == 0 ? 1.0f : std::atan(x) / x;
    }
  for (int i = 0; i < H; ++i) {
    uint8_t* out = destination.GetPictureRow(i);
    const float dy = float(i - cy);
    const float* rowScale = scale.data() + size_t(std::abs(i - cy)) * (maxX + 1);
    for (int j = 0; j < W; ++j) {
      const float dx = float(j - cx);
      const float h = rowScale[std::abs(j - cx)];
      if (!std::isfinite(h)) continue;
      if (bilinear_) {
        // The zoom multiplies the distance read from the centre, so a zoom above 1 shrinks the
        // picture.
        const float sx = dx * h * zoom_ + cx, sy = zoom_ * (h * dy) + cy;
        if (!(sx >= 0 && sy >= 0 && sx < W && sy < H)) continue;
        // Both are at least 0 here: truncation floors, and ceil is one more off a whole number.
        const int x0 = int(sx), x1 = x0 + (sx > float(x0));
        const int y0 = int(sy), y1 = y0 + (sy > float(y0));
        // Between the last column or row and the edge there is no second neighbour: the pixel
        // stays transparent.
        if (x1 >= W || y1 >= H) continue;
        // 7.25 gives the weights 0.75 and 0.25. On a whole position both differences would be 0,
        // so two halves of the same pixel keep the sum at 1.
        const float wa = x0 == x1 ? 0.5f : x1 - sx, wb = x0 == x1 ? 0.5f : sx - x0;
        const float va = y0 == y1 ? 0.5f : y1 - sy, vb = y0 == y1 ? 0.5f : sy - y0;
        const uint8_t* p00 = rows[size_t(y0)] + 4 * x0;
        const uint8_t* p10 = rows[size_t(y0)] + 4 * x1;
        const uint8_t* p01 = rows[size_t(y1)] + 4 * x0;
        const uint8_t* p11 = rows[size_t(y1)] + 4 * x1;
        // Every mix of bytes with weights of sum 1 is at least 0, where rounding half away
        // from zero is truncation after adding a half. The four channels side by side, each
        // lane the same float operations in the same order as one channel alone.
        const __m128 half = _mm_set1_ps(0.5f);
        // Each horizontal mix is rounded before the vertical one: 10 and 11 at equal weights go on
        // as 11, not 10.5.
        const __m128 top = _mm_cvtepi32_ps(_mm_cvttps_epi32(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(Lanes(p00), _mm_set1_ps(wa)), _mm_mul_ps(Lanes(p10), _mm_set1_ps(wb))), half)));
        const __m128 bottom = _mm_cvtepi32_ps(_mm_cvttps_epi32(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(Lanes(p01), _mm_set1_ps(wa)), _mm_mul_ps(Lanes(p11), _mm_set1_ps(wb))), half)));
        const __m128i mixed = _mm_cvttps_epi32(
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(top, _mm_set1_ps(va)), _mm_mul_ps(bottom, _mm_set1_ps(vb))), half));
        const __m128i words = _mm_packs_epi32(mixed, mixed);
        const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(out + 4 * j, &packed, 4);
      } else {
        const float ox = dx * h * zoom_, oy = zoom_ * (h * dy);
        // Bounds the offsets before the casts, since a float beyond the range of int has no
        // defined conversion. Offsets this long miss the picture anyway, and NaN fails the test
        // too.
        if (!(std::fabs(ox) < float(W) + 1) || !(std::fabs(oy) < float(H) + 1)) continue;
        const int sx = cx + int(ox), sy = cy + int(oy);
        if (sx >= 0 && sx < W && sy >= 0 && sy < H) std::memcpy(out + 4 * j, rows[size_t(sy)] + 4 * sx, 4);
      }
    }
    if (process.IsToStop()) return kLProcessStopped;
  }
  return kLProcessCompleted;
}

// Every pixel is written, black where its position falls outside, so no clearing comes first. The
// process argument is unused: a run cannot be stopped.
void LImgProWarpWaves::ProcessImage(LProcessInterface&, LImageBuffer& destination, const LImageBuffer& source) const {
  if (!SameBGRA(destination, source)) return;
  const int W = source.GetWidth(), H = source.GetHeight();
  constexpr double kTwoPi = 6.283185307179586;
  // A column's vertical shift, the product the per-pixel sum began with.
  std::vector<double> shifts(static_cast<size_t>(W));
  for (int j = 0; j < W; ++j)
    shifts[size_t(j)] = W * horizontal_ / 100 * std::cos(j * (across_ * kTwoPi / W) + phase_);
  std::vector<const uint8_t*> rows(static_cast<size_t>(H));
  for (int y = 0; y < H; ++y) rows[size_t(y)] = source.GetPictureRow(y);
  // A band writes only its own destination rows and just reads the source, rows and shifts, so
  // bands need no lock.
  LWorkPool::Bands(pool_, H, LWorkPool::Unit(pool_, 1, size_t(W) * 4), [&](int, int from, int to) {
    for (int i = from; i < to; ++i) {
      const double s = std::sin(kTwoPi * down_ / H * i + phase_);
      // At 320 x 180 with down_ 1, vertical_ 15 and phase 0, row 45 has a sine of 1 and a shift of
      // 27: pixel j shows column j + 27, and columns 293 to 319 turn black.
      const double shift = H * vertical_ / 100 * s;
      uint8_t* out = destination.GetPictureRow(i);
      for (int j = 0; j < W; ++j) {
        const double u = shift + j, v = shifts[size_t(j)] + i;
        uint8_t* o = out + 4 * j;
        if (!(u >= 0 && u < W && v >= 0 && v < H)) {
          std::memset(o, 0, 4);
          continue;
        }
        const int x0 = int(u), y0 = int(v);
        // In the last column or row the pixel is its own neighbour: u = 319.5 at a width of 320
        // still gives a full pixel, where the fisheye leaves black.
        const int x1 = x0 + 1 < W ? x0 + 1 : x0, y1 = y0 + 1 < H ? y0 + 1 : y0;
        const double fu = u - x0, fv = v - y0;
        const uint8_t* p00 = rows[size_t(y0)] + 4 * x0;
        const uint8_t* p10 = rows[size_t(y0)] + 4 * x1;
        // Two channels to a register: the same products and sums in the same order as one
        // channel at a time, so the result is the same to the bit.
        const __m128d gu = _mm_set1_pd(1 - fu), tu = _mm_set1_pd(fu);
        const __m128i zero = _mm_setzero_si128();
        auto lanes = [&](const uint8_t* p) {
          int32_t v;
          std::memcpy(&v, p, 4);
          return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
        };
        auto half = [](__m128i q, int k) { return _mm_cvtepi32_pd(k ? _mm_srli_si128(q, 8) : q); };
        const __m128i q00 = lanes(p00), q10 = lanes(p10);
        __m128i low, high;
        // With horizontal_ at 0 all column shifts are 0, v is whole and every pixel takes this
        // shorter way.
        if (fv == 0) {
          // The lower pair weighs 0 and the upper 1: top x 1 + bottom x 0 is top exactly.
          low = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(half(q00, 0), gu), _mm_mul_pd(half(q10, 0), tu)));
          high = _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(half(q00, 1), gu), _mm_mul_pd(half(q10, 1), tu)));
        } else {
          const __m128d gv = _mm_set1_pd(1 - fv), tv = _mm_set1_pd(fv);
          const __m128i q01 = lanes(rows[size_t(y1)] + 4 * x0), q11 = lanes(rows[size_t(y1)] + 4 * x1);
          auto mix = [&](int k) {
            const __m128d top = _mm_add_pd(_mm_mul_pd(half(q00, k), gu), _mm_mul_pd(half(q10, k), tu));
            const __m128d bottom = _mm_add_pd(_mm_mul_pd(half(q01, k), gu), _mm_mul_pd(half(q11, k), tu));
            // Truncates where the fisheye rounds: 99.9 gives 99.
            return _mm_cvttpd_epi32(_mm_add_pd(_mm_mul_pd(top, gv), _mm_mul_pd(bottom, tv)));
          };
          low = mix(0);
          high = mix(1);
        }
        const __m128i words = _mm_packs_epi32(_mm_unpacklo_epi64(low, high), _mm_setzero_si128());
        const int packed = _mm_cvtsi128_si32(_mm_packus_epi16(words, words));
        std::memcpy(o, &packed, 4);
      }
    }
  });
}

void LImgProRipple::ProcessImage(LProcessInterface&, LImageBuffer& destination, const LImageBuffer& source) const {
  if (!SameBGRA(destination, source)) return;
  const int W = source.GetWidth(), H = source.GetHeight();
  constexpr double kTwoPi = 6.283185307179586;
  auto round = [](double x) { return x >= 0 ? std::floor(x + 0.5) : std::ceil(x - 0.5); };
  // Clamped in double first: a huge amplitude must not overflow an int.
  std::vector<int> column(static_cast<size_t>(W)), row(static_cast<size_t>(H));
  for (int j = 0; j < W; ++j) {
    // Four waves span the width, and the amplitude is a fraction of it: at W = 320 and 0.01,
    // column 19 gets 320 x 0.999 x 0.01 = 3.2, rounded to 3, and reads column 22.
    const double o = round(W * std::sin((j + 0.5) / (W * 0.25) * kTwoPi) * horizontal_);
    // Positions past an edge repeat the edge pixel instead of turning black; an offset that
    // overflowed to infinity counts as 0.
    column[size_t(j)] = int(std::clamp(j + (std::isfinite(o) ? o : 0.0), 0.0, double(W - 1)));
  }
  for (int i = 0; i < H; ++i) {
    const double o = round(H * std::sin((i + 0.5) / (H * 0.25) * kTwoPi) * vertical_);
    row[size_t(i)] = int(std::clamp(i + (std::isfinite(o) ? o : 0.0), 0.0, double(H - 1)));
  }
  for (int i = 0; i < H; ++i) {
    const uint32_t* in = reinterpret_cast<const uint32_t*>(source.GetPictureRow(row[size_t(i)]));
    uint32_t* out = reinterpret_cast<uint32_t*>(destination.GetPictureRow(i));
    for (int j = 0; j < W; ++j) out[j] = in[column[size_t(j)]];
  }
}

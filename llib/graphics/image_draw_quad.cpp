#include "llib/graphics/image_draw_quad.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "llib/gen/cpu_features.h"

namespace {

// 3 x 3 homography on row vectors: (s, t, 1) x H = (X, Y, W).
struct Homography {
  double h[3][3];
  bool Invert(Homography& out) const {
    const auto& a = h;
    const double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                       a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                       a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
        out.h[r][c] = (a[r1][c1] * a[r2][c2] - a[r1][c2] * a[r2][c1]) / det;
      }
    return true;
  }
};

// Texel coordinates carry 32 fractional bits; the bilinear weights are those rounded to
// 1/128, so a coordinate a rounding error short of a texel takes that texel alone.
constexpr int64_t kOne = int64_t(1) << 32;
constexpr int64_t kHalfWeight = int64_t(1) << 24;
constexpr int kWeightShift = 25;

int64_t ToFixed(double v) { return std::llround(v * double(kOne)); }

// The texture's rows by picture row, looked up once per quad.
struct Texels {
  const uint8_t* top;
  long stride;
  int w, h;
  int64_t maxX, maxY;  // the last texel, fixed point
};

// The four texels around (x, y), fixed point and already rounded, mixed byte by byte.
inline uint32_t Sample(const Texels& t, int64_t x, int64_t y) {
  x = std::clamp<int64_t>(x, 0, t.maxX);
  y = std::clamp<int64_t>(y, 0, t.maxY);
  const int ix = int(x >> 32), iy = int(y >> 32);
  const int wx = int(x >> kWeightShift) & 127, wy = int(y >> kWeightShift) & 127;
  const uint8_t* r0 = t.top + iy * t.stride + ix * 4;
  const uint8_t* r1 = r0 + (iy < t.h - 1 ? t.stride : 0);
  const int right = ix < t.w - 1 ? 4 : 0;
  uint32_t p[4];
  std::memcpy(&p[0], r0, 4), std::memcpy(&p[1], r0 + right, 4);
  std::memcpy(&p[2], r1, 4), std::memcpy(&p[3], r1 + right, 4);
  const __m128i zero = _mm_setzero_si128();
  // Each row's two texels interleaved by byte: b0 b1 g0 g1 r0 r1 a0 a1 as 16-bit lanes.
  const __m128i upper = _mm_unpacklo_epi8(
      _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[0])), _mm_cvtsi32_si128(int(p[1]))), zero);
  const __m128i lower = _mm_unpacklo_epi8(
      _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(p[2])), _mm_cvtsi32_si128(int(p[3]))), zero);
  // At most 255 x 128 a lane, then pairs summed with the column weights into 32 bits.
  const __m128i column = _mm_add_epi16(_mm_mullo_epi16(upper, _mm_set1_epi16(short(128 - wy))),
                                       _mm_mullo_epi16(lower, _mm_set1_epi16(short(wy))));
  __m128i mixed = _mm_madd_epi16(column, _mm_set1_epi32((wx << 16) | (128 - wx)));
  mixed = _mm_srli_epi32(_mm_add_epi32(mixed, _mm_set1_epi32(1 << 13)), 14);
  mixed = _mm_packs_epi32(mixed, mixed);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(mixed, mixed)));
}

// count pixels of a span stepped from (x, y), as Sample gives each. Four at a time where
// all four lie a texel inside the last column and row, which is one run of the span as
// its coordinates are linear: each texel pair is then one 8-byte lane of a gather (four
// loads apart cost more), the weights and sums those of Sample in 16-bit lanes.
__attribute__((target("avx2"))) void SampleSpanAVX2(const Texels& t, uint32_t* out, int count, int64_t x,
                                                    int64_t y, int64_t stepX, int64_t stepY) {
  const auto inside = [&](int64_t px, int64_t py) {
    return uint64_t(px) < uint64_t(t.maxX) && uint64_t(py) < uint64_t(t.maxY);
  };
  const __m256i stepsX = _mm256_set_epi64x(3 * stepX, 2 * stepX, stepX, 0);
  const __m256i stepsY = _mm256_set_epi64x(3 * stepY, 2 * stepY, stepY, 0);
  const __m256i stride = _mm256_set1_epi64x(t.stride);
  const __m256i low7 = _mm256_set1_epi64x(127), w128 = _mm256_set1_epi16(128);
  const __m256i rounding = _mm256_set1_epi32(1 << 13), zero = _mm256_setzero_si256();
  // Bytes b0 g0 r0 a0 b1 g1 r1 a1 of each 8 to b0 b1 g0 g1 r0 r1 a0 a1.
  const __m256i pairs = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6,
                                         3, 7, 8, 12, 9, 13, 10, 14, 11, 15);
  // The low byte of a lane's first or second 64 bits to every 16-bit lane, and its low 32
  // bits to every 32-bit lane.
  const __m256i first16 = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1,
                                           0, -1, 0, -1, 0, -1, 0, -1, 0, -1, 0, -1);
  const __m256i second16 = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 8, -1, 8, -1, 8, -1, 8, -1, 8, -1, 8, -1,
                                            8, -1, 8, -1, 8, -1, 8, -1, 8, -1, 8, -1);
  const __m256i first32 =
      _mm256_setr_epi8(0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3, 0, 1, 2, 3);
  const __m256i second32 = _mm256_setr_epi8(8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11,
                                            8, 9, 10, 11, 8, 9, 10, 11, 8, 9, 10, 11);
  const long long* top = reinterpret_cast<const long long*>(t.top);
  // A texture of one row has no pixel inside its last row: the loop below never reads it.
  const long long* below = reinterpret_cast<const long long*>(t.h > 1 ? t.top + t.stride : t.top);
  int i = 0;
  for (; i < count && !inside(x, y); ++i, x += stepX, y += stepY) out[i] = Sample(t, x, y);
  // From here on four are inside when the last of them is.
  for (; i + 4 <= count && inside(x + 3 * stepX, y + 3 * stepY); i += 4, x += 4 * stepX, y += 4 * stepY) {
    const __m256i fx = _mm256_add_epi64(_mm256_set1_epi64x(x), stepsX);
    const __m256i fy = _mm256_add_epi64(_mm256_set1_epi64x(y), stepsY);
    const __m256i offsets = _mm256_add_epi64(_mm256_mul_epi32(_mm256_srli_epi64(fy, 32), stride),
                                             _mm256_slli_epi64(_mm256_srli_epi64(fx, 32), 2));
    // Lanes: pixels 0 and 2 in `a`, 1 and 3 in `b`, each 128 bits one pixel's 16-bit pairs.
    const __m256i upper = _mm256_shuffle_epi8(_mm256_i64gather_epi64(top, offsets, 1), pairs);
    const __m256i lower = _mm256_shuffle_epi8(_mm256_i64gather_epi64(below, offsets, 1), pairs);
    const __m256i wy = _mm256_and_si256(_mm256_srli_epi64(fy, 25), low7);
    const __m256i wx = _mm256_and_si256(_mm256_srli_epi64(fx, 25), low7);
    const __m256i wxPair = _mm256_or_si256(_mm256_slli_epi64(wx, 16), _mm256_sub_epi64(_mm256_set1_epi64x(128), wx));
    const __m256i wyA = _mm256_shuffle_epi8(wy, first16), wyB = _mm256_shuffle_epi8(wy, second16);
    const __m256i columnA =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(upper, zero), _mm256_sub_epi16(w128, wyA)),
                         _mm256_mullo_epi16(_mm256_unpacklo_epi8(lower, zero), wyA));
    const __m256i columnB =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(upper, zero), _mm256_sub_epi16(w128, wyB)),
                         _mm256_mullo_epi16(_mm256_unpackhi_epi8(lower, zero), wyB));
    __m256i mixedA = _mm256_madd_epi16(columnA, _mm256_shuffle_epi8(wxPair, first32));
    __m256i mixedB = _mm256_madd_epi16(columnB, _mm256_shuffle_epi8(wxPair, second32));
    mixedA = _mm256_srli_epi32(_mm256_add_epi32(mixedA, rounding), 14);
    mixedB = _mm256_srli_epi32(_mm256_add_epi32(mixedB, rounding), 14);
    const __m256i words = _mm256_packs_epi32(mixedA, mixedB);
    const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(words, words), 0x08);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
  }
  for (; i < count; ++i, x += stepX, y += stepY) out[i] = Sample(t, x, y);
}

// The two texture rows of a destination row that keeps one texture row position, mixed
// once for all its pixels: 4 lanes a texel, lane values as Sample's column mix; the last
// texel repeats once after the end.
void MixRows(const Texels& t, int64_t y, int first, int last, uint16_t* mixed) {
  y = std::clamp<int64_t>(y, 0, t.maxY);
  const int iy = int(y >> 32), wy = int(y >> kWeightShift) & 127;
  const uint8_t* r0 = t.top + iy * t.stride;
  const uint8_t* r1 = r0 + (iy < t.h - 1 ? t.stride : 0);
  const __m128i zero = _mm_setzero_si128();
  const __m128i upperWeight = _mm_set1_epi16(short(128 - wy)), lowerWeight = _mm_set1_epi16(short(wy));
  for (int x = first; x <= last; ++x) {
    uint32_t a, b;
    std::memcpy(&a, r0 + x * 4, 4), std::memcpy(&b, r1 + x * 4, 4);
    const __m128i upper = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(a)), zero);
    const __m128i lower = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(b)), zero);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(mixed + 4 * x),
                     _mm_add_epi16(_mm_mullo_epi16(upper, upperWeight), _mm_mullo_epi16(lower, lowerWeight)));
  }
  if (last == t.w - 1) std::memcpy(mixed + 4 * t.w, mixed + 4 * last, 8);
}

// One pixel from the mixed row at x (fixed point, rounded), as Sample gives it.
inline uint32_t SampleMixed(const uint16_t* mixed, int64_t maxX, int64_t x) {
  x = std::clamp<int64_t>(x, 0, maxX);
  const int ix = int(x >> 32), wx = int(x >> kWeightShift) & 127;
  const __m128i pair = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + 4 * ix)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(mixed + 4 * ix + 4)));
  __m128i out = _mm_madd_epi16(pair, _mm_set1_epi32((wx << 16) | (128 - wx)));
  out = _mm_srli_epi32(_mm_add_epi32(out, _mm_set1_epi32(1 << 13)), 14);
  out = _mm_packs_epi32(out, out);
  return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(out, out)));
}

// The columns x of a row where lo <= a + x b <= hi, as a real interval narrowed into [from, to].
void Narrow(double a, double b, double& from, double& to) {
  if (b == 0) {
    if (!(a >= 0 && a <= 1)) from = to + 1;
    return;
  }
  double x0 = -a / b, x1 = (1 - a) / b;
  if (b < 0) std::swap(x0, x1);
  from = std::max(from, x0);
  to = std::min(to, x1);
}

}  // namespace

bool LImageDrawQuad(LImageBuffer& target, const LImageBuffer& texture, const LMatrix<double>& transform,
                    const LQuadRect& source, const LQuadRect& destination, LWorkPool* pool) {
  if (!target.IsValid() || !texture.IsValid()) return false;
  const int width = target.GetWidth(), height = target.GetHeight();
  const size_t rowBytes = size_t(width) * 4;
  const auto clearAll = [&] {
    for (int y = 0; y < height; ++y) std::memset(target.GetPictureRow(y), 0, rowBytes);
    return true;
  };
  // The quad's point (s, t) in 0..1 is model (left + s dx, bottom + t dy, 0, 1): its clip
  // coordinates, then the viewport with the picture's top row at y = +1.
  const double dx = destination.right - destination.left, dy = destination.top - destination.bottom;
  const int columns[3] = {0, 1, 3};
  double clip[3][3];
  for (int k = 0; k < 3; ++k) {
    const int c = columns[k];
    clip[0][k] = dx * transform(0, c);
    clip[1][k] = dy * transform(1, c);
    clip[2][k] = destination.left * transform(0, c) + destination.bottom * transform(1, c) + transform(3, c);
  }
  Homography toPixels;
  for (int r = 0; r < 3; ++r) {
    toPixels.h[r][0] = (clip[r][0] + clip[r][2]) * 0.5 * width;
    toPixels.h[r][1] = (clip[r][2] - clip[r][1]) * 0.5 * height;
    toPixels.h[r][2] = clip[r][2];
  }
  Homography toQuad;
  if (!toPixels.Invert(toQuad)) return clearAll();
  const auto& q = toQuad.h;
  const double texelsX = texture.GetWidth(), texelsY = texture.GetHeight();
  const Texels texels{texture.GetPictureRow(0),
                      texture.GetPictureStride(),
                      texture.GetWidth(),
                      texture.GetHeight(),
                      int64_t(texture.GetWidth() - 1) << 32,
                      int64_t(texture.GetHeight() - 1) << 32};
  const double du = source.right - source.left, dv = source.top - source.bottom;
  // Texel coordinates of the quad's (s, t): x = ax + s bx, y = ay + t by.
  const double ax = source.left * texelsX - 0.5, bx = du * texelsX;
  const double ay = (1 - source.bottom) * texelsY - 0.5, by = -dv * texelsY;
  // Without perspective the clip w is the same everywhere, and the map from pixels to
  // texels is affine: each row is one span stepped in fixed point.
  const bool affine = clip[0][2] == 0 && clip[1][2] == 0;
  if (affine && !(clip[2][2] > 0)) return clearAll();
  const double k = 1 / q[2][2];
  // Rows are independent: bands of them on the pool, each with its own mixing line.
  LWorkPool::Bands(pool, height, LWorkPool::Unit(pool, 1, rowBytes), [&](int, int fromRow, int toRow) {
  std::vector<uint16_t> mixed(size_t(texels.w + 1) * 4);
  for (int y = fromRow; y < toRow; ++y) {
    uint32_t* row = target.GetPictureRowAs<uint32_t>(y);
    const double py = y + 0.5;
    if (!affine) {
      // Stepping along the row adds the first row of the inverse map.
      double sw = 0.5 * q[0][0] + py * q[1][0] + q[2][0];
      double tw = 0.5 * q[0][1] + py * q[1][1] + q[2][1];
      double ww = 0.5 * q[0][2] + py * q[1][2] + q[2][2];
      for (int x = 0; x < width; ++x, sw += q[0][0], tw += q[0][1], ww += q[0][2]) {
        const double s = sw / ww, t = tw / ww;
        // Only what lies in front of the eye is drawn.
        if (!(s >= 0 && s <= 1 && t >= 0 && t <= 1) || s * clip[0][2] + t * clip[1][2] + clip[2][2] <= 0) {
          row[x] = 0;
          continue;
        }
        // Clamped before the conversion, so that no coordinate overflows it.
        const double tx = std::clamp(ax + s * bx, -1.0, texelsX), ty = std::clamp(ay + t * by, -1.0, texelsY);
        row[x] = Sample(texels, ToFixed(tx) + kHalfWeight, ToFixed(ty) + kHalfWeight);
      }
      continue;
    }
    const double s0 = (0.5 * q[0][0] + py * q[1][0] + q[2][0]) * k, ds = q[0][0] * k;
    const double t0 = (0.5 * q[0][1] + py * q[1][1] + q[2][1]) * k, dt = q[0][1] * k;
    const auto inside = [&](int x) {
      const double s = s0 + x * ds, t = t0 + x * dt;
      return s >= 0 && s <= 1 && t >= 0 && t <= 1;
    };
    double from = 0, to = width - 1;
    Narrow(s0, ds, from, to);
    Narrow(t0, dt, from, to);
    int begin = 0, end = 0;
    if (from <= to) {
      begin = int(std::ceil(from)), end = int(std::floor(to)) + 1;
      // The interval's ends as the pixels' own test sees them.
      while (begin < end && !inside(begin)) ++begin;
      while (end > begin && !inside(end - 1)) --end;
      while (begin > 0 && begin < end && inside(begin - 1)) --begin;
      while (end < width && begin < end && inside(end)) ++end;
    }
    if (begin >= end) {
      std::memset(row, 0, rowBytes);
      continue;
    }
    std::memset(row, 0, size_t(begin) * 4);
    std::memset(row + end, 0, size_t(width - end) * 4);
    const double limit = 1e9;
    int64_t fx = ToFixed(std::clamp(ax + (s0 + begin * ds) * bx, -limit, limit)) + kHalfWeight;
    int64_t fy = ToFixed(std::clamp(ay + (t0 + begin * dt) * by, -limit, limit)) + kHalfWeight;
    const int64_t stepX = ToFixed(std::clamp(ds * bx, -limit, limit));
    const int64_t stepY = ToFixed(std::clamp(dt * by, -limit, limit));
    const int count = end - begin;
    const int64_t weightBits = (int64_t(1) << 32) - (int64_t(1) << kWeightShift);
    // A whole-texel shift along a row is a copy.
    if (stepX == kOne && stepY == 0 && (fx & weightBits) == 0 && (fy & weightBits) == 0 && fx >= 0 && fy >= 0 &&
        (fx >> 32) + count <= texels.w && (fy >> 32) < texels.h) {
      std::memcpy(row + begin, texels.top + (fy >> 32) * texels.stride + (fx >> 32) * 4, size_t(count) * 4);
      continue;
    }
    if (stepY == 0) {
      // The texels the span reaches, between its two ends.
      const int64_t lastX = fx + stepX * (count - 1);
      const int first = int(std::clamp<int64_t>(std::min(fx, lastX), 0, texels.maxX) >> 32);
      const int last = std::min(int(std::clamp<int64_t>(std::max(fx, lastX), 0, texels.maxX) >> 32) + 1, texels.w - 1);
      MixRows(texels, fy, first, last, mixed.data());
      for (uint32_t *p = row + begin, *stop = row + end; p < stop; ++p, fx += stepX)
        *p = SampleMixed(mixed.data(), texels.maxX, fx);
      continue;
    }
    if (gbOptCPUSupportAVX2) {
      SampleSpanAVX2(texels, row + begin, count, fx, fy, stepX, stepY);
      continue;
    }
    for (uint32_t *p = row + begin, *stop = row + end; p < stop; ++p, fx += stepX, fy += stepY)
      *p = Sample(texels, fx, fy);
  }
  });
  return true;
}

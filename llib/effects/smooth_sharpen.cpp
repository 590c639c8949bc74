#include "llib/effects/smooth_sharpen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <emmintrin.h>

#include "llib/graphics/pixel_format.h"

void LImgProSS::SetRadius(double radius, bool manyBoxes) {
  radius_value_ = radius;
  boxes_ = 0;
  if (radius == 0 || !std::isfinite(radius)) {
    radius_value_ = 0;
    return;
  }
  const double R = std::fabs(radius);
  const double sigma = R / 3;
  int n = manyBoxes ? kMaxBoxes : std::clamp(int(std::ceil(std::pow(R, 0.4))), 4, kMaxBoxes);
  for (;;) {
    const double q = std::pow(R, 1.0 / n);
    radius_[n - 1] = int(std::ceil(R));
    double running = R;
    bool repeated = false;
    for (int k = n - 2; k >= 0; --k) {
      running /= q;
      radius_[k] = int(std::ceil(std::fabs(running)));
      if (radius_[k] == radius_[k + 1]) repeated = true;
    }
    if (!repeated || n == 1) break;
    --n;
  }
  boxes_ = n;

  double height[kMaxBoxes];
  double ring = Gaussian(0, sigma) / 2;
  for (int j = 1; j <= radius_[0]; ++j) ring += Gaussian(j, sigma);
  height[0] = ring / (radius_[0] + 0.5);
  for (int k = 1; k < n; ++k) {
    ring = 0;
    for (int j = radius_[k - 1] + 1; j <= radius_[k]; ++j) ring += Gaussian(j, sigma);
    height[k] = ring / (radius_[k] - radius_[k - 1]);
  }
  int layer[kMaxBoxes];
  long total = 0;
  for (int k = 0; k < n; ++k) {
    const double v = k < n - 1 ? height[k] - height[k + 1] : height[k];
    layer[k] = int(v / height[0] * 65535 + 0.5);
    total += layer[k];
  }
  if (total > 65535) {
    int largest = 0;
    for (int k = 0; k < n; ++k)
      if (layer[k] >= layer[largest]) largest = k;
    layer[largest] -= int(total - 65535);
  }
  long sum = 0;
  for (int k = 0; k < n; ++k) {
    weight_[k] = layer[k] / (2 * radius_[k] + 1);
    sum += long(weight_[k]) * (2 * radius_[k] + 1);
  }
  // What the integer weights lost goes to the narrowest box, so that the weights add up to
  // within one narrow box of 65536 and the rounded shift keeps a flat picture flat.
  weight_[0] += int((65536 - sum) / (2 * radius_[0] + 1));
}

double LImgProSS::Gaussian(double x, double sigma) const {
  return std::exp(-x * x / (2 * sigma * sigma)) / (sigma * 2.5066282746310002);
}

namespace {

// Four channels side by side (three for BGR, the fourth lane then 0).
typedef uint32_t Lanes __attribute__((vector_size(16)));
typedef int32_t SignedLanes __attribute__((vector_size(16)));
// Two pixels' lanes.
typedef uint32_t PairLanes __attribute__((vector_size(32)));

template <int C>
inline Lanes Load(const uint8_t* p) {
  if constexpr (C == 4) return Lanes{p[0], p[1], p[2], p[3]};
  else return Lanes{p[0], p[1], p[2], 0};
}

template <int C>
inline void Store(uint8_t* p, SignedLanes v) {
  for (int c = 0; c < C; ++c) p[c] = uint8_t(v[c]);
}

}  // namespace

namespace {

struct Boxes {
  int n;
  const int* radius;
  const int* weight;
  Lanes* sums;  // count + 1
};

// Prefix sums stand in for the running sums: the same window sums, each in two reads.
template <int C, bool Sharpen>
[[gnu::always_inline]] inline void FilterBody(const Boxes& boxes, const uint8_t* source, uint8_t* destination,
                                              int count) {
  Lanes* P = boxes.sums;
  const int* radius_ = boxes.radius;
  const int* weight_ = boxes.weight;
  P[0] = Lanes{0, 0, 0, 0};
  for (int i = 0; i < count; ++i) P[i + 1] = P[i] + Load<C>(source + i * C);

  const int n = boxes.n;
  const int widest = radius_[n - 1];
  // value: the weighted average, rounded.
  auto put = [&](int x, Lanes value) {
    SignedLanes blurred = SignedLanes(value);
    if constexpr (Sharpen) {
      const SignedLanes twice = SignedLanes(Load<C>(source + x * C)) * 2 - blurred;
      for (int c = 0; c < C; ++c) blurred[c] = std::clamp(int(twice[c]), 0, 255);
    }
    Store<C>(destination + x * C, blurred);
  };
  // Near the ends the windows are cut: divided by what their weights add up to there.
  auto clipped = [&](int x) {
    Lanes acc = {0, 0, 0, 0};
    uint32_t total = 0;
    for (int k = 0; k < n; ++k) {
      const int r = radius_[k];
      const int lo = std::max(0, x - r), hi = std::min(count - 1, x + r);
      const int m = hi - lo + 1;
      const uint32_t W = m == 2 * r + 1 ? uint32_t(weight_[k]) : uint32_t((2 * r + 1) * weight_[k] / m);
      acc += W * (P[hi + 1] - P[lo]);
      total += W * uint32_t(m);
    }
    put(x, total == 0 ? Lanes{0, 0, 0, 0} : (acc + total / 2) / total);
  };
  const int innerFrom = widest, innerTo = count - 1 - widest;  // windows wholly inside
  for (int x = 0; x < std::min(count, innerFrom); ++x) clipped(x);
  int x = std::max(0, innerFrom);
  // Two pixels a step: their window sums lie side by side in the prefix sums.
  for (; x + 1 <= innerTo; x += 2) {
    PairLanes acc = {0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < n; ++k) {
      const int r = radius_[k];
      PairLanes high, low;
      std::memcpy(&high, &P[x + r + 1], sizeof high);
      std::memcpy(&low, &P[x - r], sizeof low);
      acc += uint32_t(weight_[k]) * (high - low);
    }
    acc = (acc + 32768) >> 16;
    put(x, __builtin_shufflevector(acc, acc, 0, 1, 2, 3));
    put(x + 1, __builtin_shufflevector(acc, acc, 4, 5, 6, 7));
  }
  for (; x <= innerTo; ++x) {
    Lanes acc = {0, 0, 0, 0};
    for (int k = 0; k < n; ++k) {
      const int r = radius_[k];
      acc += uint32_t(weight_[k]) * (P[x + r + 1] - P[x - r]);
    }
    put(x, (acc + 32768) >> 16);
  }
  for (x = std::max({0, innerFrom, innerTo + 1}); x < count; ++x) clipped(x);
}

// Each line filter twice: for AVX2, which has the 32-bit multiplies in one instruction, and
// for any x86-64. Chosen once at run time (an ifunc resolver would run before a sanitizer's
// runtime is ready).
using LineFilter = void (*)(const Boxes&, const uint8_t*, uint8_t*, int);
struct LineFilters {
  LineFilter blur4, blur3, sharp4, sharp3;
};

#define QM_AVX2 __attribute__((target("avx2")))
QM_AVX2 void Blur4AVX2(const Boxes& b, const uint8_t* s, uint8_t* d, int n) { FilterBody<4, false>(b, s, d, n); }
QM_AVX2 void Blur3AVX2(const Boxes& b, const uint8_t* s, uint8_t* d, int n) { FilterBody<3, false>(b, s, d, n); }
QM_AVX2 void Sharp4AVX2(const Boxes& b, const uint8_t* s, uint8_t* d, int n) { FilterBody<4, true>(b, s, d, n); }
QM_AVX2 void Sharp3AVX2(const Boxes& b, const uint8_t* s, uint8_t* d, int n) { FilterBody<3, true>(b, s, d, n); }
void Blur4Plain(const Boxes& b, const uint8_t* s, uint8_t* d, int n) { FilterBody<4, false>(b, s, d, n); }
void Blur3Plain(const Boxes& b, const uint8_t* s, uint8_t* d, int n) { FilterBody<3, false>(b, s, d, n); }
void Sharp4Plain(const Boxes& b, const uint8_t* s, uint8_t* d, int n) { FilterBody<4, true>(b, s, d, n); }
void Sharp3Plain(const Boxes& b, const uint8_t* s, uint8_t* d, int n) { FilterBody<3, true>(b, s, d, n); }

const LineFilters& Filters() {
  static const LineFilters filters = __builtin_cpu_supports("avx2")
                                         ? LineFilters{Blur4AVX2, Blur3AVX2, Sharp4AVX2, Sharp3AVX2}
                                         : LineFilters{Blur4Plain, Blur3Plain, Sharp4Plain, Sharp3Plain};
  return filters;
}

}  // namespace

template <int C, bool Sharpen>
void LImgProSS::FilterLine(const uint8_t* source, uint8_t* destination, int count) const {
  sums_.resize(size_t(count + 1) * 4);
  const Boxes boxes{boxes_, radius_, weight_, reinterpret_cast<Lanes*>(sums_.data())};
  const LineFilters& f = Filters();
  if constexpr (C == 4)
    (Sharpen ? f.sharp4 : f.blur4)(boxes, source, destination, count);
  else
    (Sharpen ? f.sharp3 : f.blur3)(boxes, source, destination, count);
}

void LImgProSS::BlurRow(const uint8_t* source, uint8_t* destination, int count, int channels) const {
  if (boxes_ == 0) {
    std::memcpy(destination, source, size_t(count) * channels);
  } else if (channels == 4) {
    FilterLine<4, false>(source, destination, count);
  } else {
    FilterLine<3, false>(source, destination, count);
  }
}

void LImgProSS::SharpRow(const uint8_t* source, uint8_t* destination, int count, int channels) const {
  if (boxes_ == 0) {
    std::memcpy(destination, source, size_t(count) * channels);
  } else if (channels == 4) {
    FilterLine<4, true>(source, destination, count);
  } else {
    FilterLine<3, true>(source, destination, count);
  }
}

namespace {

// s + (((f - s) m) >> 8) per byte; m = 257 takes the filtered line as it is. In 16-bit
// lanes ((f - s) << 7) x 2m >> 16 is the same product without overflow.
void Mix(const uint8_t* source, const uint8_t* filtered, uint8_t* destination, int bytes, int m) {
  if (m > 256) {
    std::memcpy(destination, filtered, size_t(bytes));
    return;
  }
  int i = 0;
  const __m128i zero = _mm_setzero_si128(), twice = _mm_set1_epi16(int16_t(2 * m));
  const auto half = [&](__m128i s, __m128i f) {
    return _mm_add_epi16(s, _mm_mulhi_epi16(_mm_slli_epi16(_mm_sub_epi16(f, s), 7), twice));
  };
  for (; i + 16 <= bytes; i += 16) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    const __m128i f = _mm_loadu_si128(reinterpret_cast<const __m128i*>(filtered + i));
    const __m128i low = half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(f, zero));
    const __m128i high = half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(f, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_packus_epi16(low, high));
  }
  for (; i < bytes; ++i)
    destination[i] = uint8_t(source[i] + (((int(filtered[i]) - int(source[i])) * m) >> 8));
}

}  // namespace

template <int C>
LProcessResult LImgProSS::Process(LProcessInterface& process, LImageBuffer& destination,
                                  const LImageBuffer& source) const {
  const int w = source.GetWidth(), h = source.GetHeight();
  const double R = std::fabs(radius_value_);
  const int m = R >= 6 ? 257 : int(R * 256 / 6 + 0.5);
  const bool sharpen = radius_value_ > 0;
  auto filter = [&](const uint8_t* in, uint8_t* out, int count) {
    if (sharpen)
      FilterLine<C, true>(in, out, count);
    else
      FilterLine<C, false>(in, out, count);
  };

  std::vector<uint8_t> line(size_t(std::max(w, h)) * C);
  for (int y = 0; y < h; ++y) {
    if (y % 64 == 0 && process.IsToStop()) return kLProcessStopped;
    const uint8_t* in = source.GetPictureRow(y);
    uint8_t* out = destination.GetPictureRow(y);
    if (boxes_ == 0) {
      std::memcpy(out, in, size_t(w) * C);
      continue;
    }
    filter(in, line.data(), w);
    Mix(in, line.data(), out, w * C, m);
  }
  if (boxes_ == 0) return kLProcessCompleted;

  // Columns in groups of 16, so that each gathering read uses a whole cache line.
  constexpr int kGroup = 16;
  std::vector<uint8_t> columns(size_t(kGroup) * h * C), filtered(size_t(h) * C), mixed(size_t(h) * C);
  for (int x0 = 0; x0 < w; x0 += kGroup) {
    const int group = std::min(kGroup, w - x0);
    for (int x = x0; x < x0 + group; ++x)
      if (x % 64 == 0 && process.IsToStop()) return kLProcessStopped;
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = destination.GetPictureRow(y) + size_t(x0) * C;
      for (int g = 0; g < group; ++g)
        std::memcpy(&columns[(size_t(g) * h + y) * C], row + g * C, C);
    }
    for (int g = 0; g < group; ++g) {
      uint8_t* column = &columns[size_t(g) * h * C];
      filter(column, filtered.data(), h);
      Mix(column, filtered.data(), mixed.data(), h * C, m);
      std::memcpy(column, mixed.data(), size_t(h) * C);
    }
    for (int y = 0; y < h; ++y) {
      uint8_t* row = destination.GetPictureRow(y) + size_t(x0) * C;
      for (int g = 0; g < group; ++g)
        std::memcpy(row + g * C, &columns[(size_t(g) * h + y) * C], C);
    }
  }
  return kLProcessCompleted;
}

LProcessResult LImgProSS::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                       const LImageBuffer& source) const {
  if (!source.IsValid() || !destination.IsValid() || source.GetWidth() != destination.GetWidth() ||
      source.GetHeight() != destination.GetHeight() ||
      source.GetPixelFormat() != destination.GetPixelFormat())
    return kLProcessFailed;
  switch (source.GetPixelFormat()) {
    case LPF_B8G8R8A8:
      return Process<4>(process, destination, source);
    case LPF_B8G8R8:
      return Process<3>(process, destination, source);
    default:
      return kLProcessFailed;
  }
}

#include "llib/effects/smooth_sharpen.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <type_traits>

#include <immintrin.h>

#include "llib/graphics/pixel_format.h"
#include "llib/unix/process_interface_void.h"

void LImgProSS::SetRadius(double radius, bool manyBoxes) {
  radius_value_ = radius;
  cutsCount_ = -1;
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

// The 32-byte lanes pass between the filters' inline helpers only, never across a call
// built for another processor.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// Four channels side by side (three for BGR, the fourth lane then 0).
typedef uint32_t Lanes __attribute__((vector_size(16)));
typedef int32_t SignedLanes __attribute__((vector_size(16)));
// Eight lanes: two pixels' channels, eight one-channel pixels or eight bytes of a column strip.
typedef uint32_t Lanes8 __attribute__((vector_size(32)));
typedef uint8_t Bytes8 __attribute__((vector_size(8)));
typedef uint8_t Bytes32 __attribute__((vector_size(32)));

typedef uint8_t Bytes4 __attribute__((vector_size(4)));

// Eight bytes as eight lanes, and V x 8 lanes each at most 255 as V x 8 bytes: in AVX2 by
// its widening and packing instructions, otherwise by byte shuffles (a conversion comes out
// lane by lane). The AVX2 forms reach their callers through the filters' flatten. Eight
// lanes go by reference between functions of other instruction sets: passed by value their
// registers would differ between the two.
template <bool Avx2>
void Widen(const uint8_t* p, Lanes8& out);
template <bool Avx2, int V>
void Narrow(const Lanes8* lanes, uint8_t* out);

template <>
inline void Widen<false>(const uint8_t* p, Lanes8& out) {
  Bytes8 eight;
  std::memcpy(&eight, p, sizeof eight);
  const Bytes8 zero = {};
  out = Lanes8(__builtin_shufflevector(eight, zero, 0, 8, 8, 8, 1, 8, 8, 8, 2, 8, 8, 8, 3, 8, 8, 8,
                                       4, 8, 8, 8, 5, 8, 8, 8, 6, 8, 8, 8, 7, 8, 8, 8));
}

template <>
__attribute__((target("avx2"))) inline void Widen<true>(const uint8_t* p, Lanes8& out) {
  out = Lanes8(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
}

template <>
inline void Narrow<false, 8>(const Lanes8* lanes, uint8_t* out) {
  for (int v = 0; v < 8; ++v) {
    const Bytes32 all = Bytes32(lanes[v]);
    const Bytes8 eight = __builtin_shufflevector(all, all, 0, 4, 8, 12, 16, 20, 24, 28);
    std::memcpy(out + v * 8, &eight, sizeof eight);
  }
}

template <>
__attribute__((target("avx2"))) inline void Narrow<true, 8>(const Lanes8* lanes, uint8_t* out) {
  // Packing works within each 128-bit half: the halves' quarters are put back in order.
  const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
  for (int v = 0; v < 8; v += 4) {
    const __m256i ab = _mm256_packus_epi32(__m256i(lanes[v]), __m256i(lanes[v + 1]));
    const __m256i cd = _mm256_packus_epi32(__m256i(lanes[v + 2]), __m256i(lanes[v + 3]));
    const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(ab, cd), order);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + v * 8), bytes);
  }
}

template <int C>
inline Lanes Load(const uint8_t* p) {
  if constexpr (C == 4) {
    Bytes4 four;
    std::memcpy(&four, p, sizeof four);
    const Bytes4 zero = {};
    return Lanes(
        __builtin_shufflevector(four, zero, 0, 4, 4, 4, 1, 4, 4, 4, 2, 4, 4, 4, 3, 4, 4, 4));
  } else {
    return Lanes{p[0], p[1], p[2], 0};
  }
}

template <int C>
inline void Store(uint8_t* p, SignedLanes v) {
  for (int c = 0; c < C; ++c) p[c] = uint8_t(v[c]);
}

// The windows cut by a line's ends, for a line of count: each box's weight there and what
// the weights add up to, for the positions [0, leftEnd) and [rightStart, count).
struct Cuts {
  int leftEnd = 0, rightStart = 0;
  const uint32_t* weights = nullptr;  // n a position
  const uint32_t* totals = nullptr;
};

struct Boxes {
  int n;
  const int* radius;
  const int* weight;
  uint32_t* sums;  // prefix sums, lanes per position
  uint32_t full;   // the average of a window all of 255
  Cuts cuts;
  // Every window's sum of bytes and every weight below 2^15: 16-bit lanes hold them.
  bool narrow;
};

Boxes MakeBoxes(int n, const int* radius, const int* weight, uint32_t* sums) {
  uint32_t weights = 0;
  bool narrow = n > 0 && radius[n - 1] <= 63;
  for (int k = 0; k < n; ++k) {
    weights += uint32_t(weight[k]) * uint32_t(2 * radius[k] + 1);
    narrow = narrow && weight[k] >= 0 && weight[k] < 32768;
  }
  return Boxes{n, radius, weight, sums, (255 * weights + 32768) >> 16, {}, narrow};
}

// The cut windows' weights of a line of count in table, made there unless it holds them.
void MakeCuts(Boxes& b, int count, std::vector<uint32_t>& table, bool made) {
  const int widest = b.radius[b.n - 1];
  Cuts& c = b.cuts;
  c.leftEnd = std::min(count, widest);
  c.rightStart = std::max(c.leftEnd, count - widest);
  const int positions = c.leftEnd + (count - c.rightStart);
  if (!made) table.assign(size_t(positions) * size_t(b.n + 1), 0);
  uint32_t* totals = table.data() + size_t(positions) * b.n;
  c.weights = table.data();
  c.totals = totals;
  for (int slot = 0; !made && slot < positions; ++slot) {
    const int x = slot < c.leftEnd ? slot : c.rightStart + (slot - c.leftEnd);
    uint32_t total = 0;
    for (int k = 0; k < b.n; ++k) {
      const int r = b.radius[k];
      const int m = std::min(count - 1, x + r) - std::max(0, x - r) + 1;
      const uint32_t W =
          m == 2 * r + 1 ? uint32_t(b.weight[k]) : uint32_t((2 * r + 1) * b.weight[k] / m);
      table[size_t(slot) * b.n + k] = W;
      total += W * uint32_t(m);
    }
    totals[slot] = total;
  }
}

// The rounded quotient (sum + total / 2) / total of averages of bytes: in doubles the
// quotient of two integers below 2^32 truncates to the integer one when it is at most 255.
inline uint32_t DivideRounded(uint32_t sum, uint32_t total) {
  return total == 0 ? 0 : (sum + total / 2) / total;
}

typedef int32_t SignedLanes8 __attribute__((vector_size(32)));
typedef double Doubles4 __attribute__((vector_size(32)));
typedef double Doubles8 __attribute__((vector_size(64)));

inline Lanes DivideRounded(Lanes sum, uint32_t total) {
  if (total == 0) return Lanes{};
  return Lanes(__builtin_convertvector(
      __builtin_convertvector(SignedLanes(sum + total / 2), Doubles4) / double(total),
      SignedLanes));
}

inline void DivideRounded(const Lanes8& sum, uint32_t total, Lanes8& out) {
  if (total == 0) {
    out = Lanes8{};
    return;
  }
  out = Lanes8(__builtin_convertvector(
      __builtin_convertvector(SignedLanes8(sum + total / 2), Doubles8) / double(total),
      SignedLanes8));
}

// Prefix sums stand in for the running sums: the same window sums, each in two reads. A
// position's lanes start at P + i L.
template <class T>
inline T At(const uint32_t* P, ptrdiff_t i) {
  T v;
  std::memcpy(&v, P + i, sizeof v);
  return v;
}

// The weighted average around x of windows that lie wholly inside the line, rounded.
template <class T>
[[gnu::always_inline]] inline T WholeAverage(const Boxes& b, const uint32_t* P, ptrdiff_t L,
                                             ptrdiff_t x) {
  T acc{};
  for (int k = 0; k < b.n; ++k) {
    const int r = b.radius[k];
    acc += uint32_t(b.weight[k]) * (At<T>(P, (x + r + 1) * L) - At<T>(P, (x - r) * L));
  }
  return (acc + 32768) >> 16;
}

// Near the ends of a line of count the windows are cut: divided by what their weights add
// up to there.
template <class T>
inline T CutAverage(const Boxes& b, const uint32_t* P, ptrdiff_t L, int x, int count) {
  const Cuts& c = b.cuts;
  const int slot = x < c.leftEnd ? x : c.leftEnd + (x - c.rightStart);
  const uint32_t* W = c.weights + size_t(slot) * b.n;
  T acc{};
  for (int k = 0; k < b.n; ++k) {
    const int r = b.radius[k];
    const int lo = std::max(0, x - r), hi = std::min(count - 1, x + r);
    acc += W[k] * (At<T>(P, ptrdiff_t(hi + 1) * L) - At<T>(P, ptrdiff_t(lo) * L));
  }
  if constexpr (std::is_same_v<T, Lanes8>) {
    T out;
    DivideRounded(acc, c.totals[slot], out);
    return out;
  } else {
    return DivideRounded(acc, c.totals[slot]);
  }
}

// Whole windows all of 0 or all of 255 (a mask's inside and outside) average without their
// boxes: the widest window's sum tells. False when a lane's window holds anything else.
[[gnu::always_inline]] inline bool FlatAverage(const Boxes& b, const uint32_t* P, ptrdiff_t L,
                                               ptrdiff_t x, Lanes8& out) {
  const int w = b.radius[b.n - 1];
  const Lanes8 sum = At<Lanes8>(P, (x + w + 1) * L) - At<Lanes8>(P, (x - w) * L);
  const Lanes8 full = Lanes8(sum == uint32_t(255 * (2 * w + 1)));
  const Lanes8 either = full | Lanes8(sum == 0);
  for (int i = 0; i < 8; ++i)
    if (!either[i]) return false;
  out = full & b.full;
  return true;
}

inline uint32_t Word32(const uint8_t* p) {
  uint32_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// A window's sums in 16-bit lanes: the prefix sums at its end less those at its start.
__attribute__((target("avx2"))) inline __m256i Difference(const uint16_t* end,
                                                          const uint16_t* start) {
  return _mm256_sub_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(end)),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(start)));
}

// The weights two boxes at a time, as the multiply-add takes them (the first low); a
// missing second box weighs 0.
__attribute__((target("avx2"))) inline void MakePairs(const Boxes& boxes, __m256i* pairs) {
  for (int k = 0; k < boxes.n; k += 2) {
    const uint32_t second = k + 1 < boxes.n ? uint32_t(boxes.weight[k + 1]) : 0;
    pairs[k / 2] = _mm256_set1_epi32(int((second << 16) | uint32_t(boxes.weight[k])));
  }
}

// The rounded weighted averages of 64 lanes around pos from 16-bit prefix sums whose
// positions lie L lanes apart, all windows whole: 4 vectors of 16 lanes from P + pos L.
__attribute__((target("avx2"))) inline void NarrowAverage(const Boxes& boxes, const __m256i* pairs,
                                                          const uint16_t* P, ptrdiff_t L,
                                                          ptrdiff_t pos, Lanes8* eight) {
  constexpr int V = 4;
  __m256i low[V], high[V];
#pragma GCC unroll 4
  for (int v = 0; v < V; ++v) low[v] = high[v] = _mm256_setzero_si256();
  for (int k = 0; k < boxes.n; k += 2) {
    const int r0 = boxes.radius[k], r1 = k + 1 < boxes.n ? boxes.radius[k + 1] : r0;
#pragma GCC unroll 4
    for (int v = 0; v < V; ++v) {
      const __m256i a = Difference(P + (pos + r0 + 1) * L + v * 16, P + (pos - r0) * L + v * 16);
      const __m256i b = Difference(P + (pos + r1 + 1) * L + v * 16, P + (pos - r1) * L + v * 16);
      low[v] =
          _mm256_add_epi32(low[v], _mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), pairs[k / 2]));
      high[v] =
          _mm256_add_epi32(high[v], _mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), pairs[k / 2]));
    }
  }
  const __m256i round = _mm256_set1_epi32(32768);
#pragma GCC unroll 4
  for (int v = 0; v < V; ++v) {
    const __m256i l = _mm256_srli_epi32(_mm256_add_epi32(low[v], round), 16);
    const __m256i u = _mm256_srli_epi32(_mm256_add_epi32(high[v], round), 16);
    eight[2 * v] = Lanes8(_mm256_permute2x128_si256(l, u, 0x20));
    eight[2 * v + 1] = Lanes8(_mm256_permute2x128_si256(l, u, 0x31));
  }
}

// The prefix sums of a row of four channels in 32-bit lanes, and beside them (Q) in 16-bit
// lanes modulo 2^16 for the narrow form.
__attribute__((target("avx2"))) inline void NarrowPrefix(const uint8_t* source, int count,
                                                         uint32_t* P, uint16_t* Q) {
  const __m128i low16 = _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  __m128i sum = _mm_setzero_si128();
  _mm_storeu_si128(reinterpret_cast<__m128i*>(P), sum);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(Q), sum);
  for (int i = 0; i < count; ++i) {
    sum = _mm_add_epi32(sum, _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int(Word32(source + i * 4)))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(P + (i + 1) * 4), sum);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Q + (i + 1) * 4), _mm_shuffle_epi8(sum, low16));
  }
}

// Narrow16 (four channels, narrow boxes, AVX2): 16 pixels a step from 16-bit prefix sums
// beside the 32-bit ones, which the cut windows and the last few pixels use.
template <int C, bool Sharpen, bool Narrow16 = false>
[[gnu::always_inline]] inline void FilterBody(const Boxes& boxes, const uint8_t* source,
                                              uint8_t* destination, int count) {
  uint32_t* P = boxes.sums;
  uint16_t* Q = reinterpret_cast<uint16_t*>(P + size_t(count + 1) * 4);
  constexpr int L = 4;
  if constexpr (Narrow16) {
    NarrowPrefix(source, count, P, Q);
  } else {
    // The running sum stays in a register: read back from memory it would wait on its store.
    Lanes sum{};
    std::memcpy(P, &sum, sizeof sum);
    for (int i = 0; i < count; ++i) {
      sum += Load<C>(source + i * C);
      std::memcpy(P + (i + 1) * L, &sum, sizeof sum);
    }
  }
  const int widest = boxes.radius[boxes.n - 1];
  // value: the weighted average, rounded.
  auto put = [&](int x, Lanes value) {
    SignedLanes blurred = SignedLanes(value);
    if constexpr (Sharpen) {
      const SignedLanes twice = SignedLanes(Load<C>(source + x * C)) * 2 - blurred;
      for (int c = 0; c < C; ++c) blurred[c] = std::clamp(int(twice[c]), 0, 255);
    }
    Store<C>(destination + x * C, blurred);
  };
  const int innerFrom = widest, innerTo = count - 1 - widest;  // windows wholly inside
  for (int x = 0; x < std::min(count, innerFrom); ++x)
    put(x, CutAverage<Lanes>(boxes, P, L, x, count));
  int x = std::max(0, innerFrom);
  if constexpr (Narrow16) {
    __m256i pairs[(LImgProSS::kMaxBoxes + 1) / 2];
    MakePairs(boxes, pairs);
    for (; x + 15 <= innerTo; x += 16) {
      Lanes8 eight[8];
      NarrowAverage(boxes, pairs, Q, L, x, eight);
      uint8_t* out = destination + x * 4;
      Narrow<true, 8>(eight, out);
      if constexpr (Sharpen)
        for (int i = 0; i < 64; ++i)
          out[i] = uint8_t(std::clamp(2 * int(source[x * 4 + i]) - int(out[i]), 0, 255));
    }
  }
  // Eight pixels a step, boxes outside: their window sums lie side by side in the prefix sums.
  for (; x + 7 <= innerTo; x += 8) {
    // Four named sums: an array of them would be zeroed in memory on every step.
    Lanes8 a0{}, a1{}, a2{}, a3{};
    for (int k = 0; k < boxes.n; ++k) {
      const int r = boxes.radius[k];
      const uint32_t w = uint32_t(boxes.weight[k]);
      const uint32_t* high = P + (x + r + 1) * L;
      const uint32_t* low = P + (x - r) * L;
      a0 += w * (At<Lanes8>(high, 0) - At<Lanes8>(low, 0));
      a1 += w * (At<Lanes8>(high, 8) - At<Lanes8>(low, 8));
      a2 += w * (At<Lanes8>(high, 16) - At<Lanes8>(low, 16));
      a3 += w * (At<Lanes8>(high, 24) - At<Lanes8>(low, 24));
    }
    const Lanes8 acc[4] = {a0, a1, a2, a3};
    for (int q = 0; q < 4; ++q) {
      const Lanes8 both = (acc[q] + 32768) >> 16;
      if constexpr (C == 4 && !Sharpen) {
        const Bytes32 all = Bytes32(both);
        const Bytes8 out = __builtin_shufflevector(all, all, 0, 4, 8, 12, 16, 20, 24, 28);
        std::memcpy(destination + (x + 2 * q) * C, &out, sizeof out);
      } else {
        put(x + 2 * q, __builtin_shufflevector(both, both, 0, 1, 2, 3));
        put(x + 2 * q + 1, __builtin_shufflevector(both, both, 4, 5, 6, 7));
      }
    }
  }
  for (; x + 1 <= innerTo; x += 2) {
    const Lanes8 both = WholeAverage<Lanes8>(boxes, P, L, x);
    put(x, __builtin_shufflevector(both, both, 0, 1, 2, 3));
    put(x + 1, __builtin_shufflevector(both, both, 4, 5, 6, 7));
  }
  for (; x <= innerTo; ++x) put(x, WholeAverage<Lanes>(boxes, P, L, x));
  for (x = std::max({0, innerFrom, innerTo + 1}); x < count; ++x)
    put(x, CutAverage<Lanes>(boxes, P, L, x, count));
}

// One channel: eight pixels a step.
template <bool Sharpen>
[[gnu::always_inline]] inline void FilterBody1(const Boxes& boxes, const uint8_t* source,
                                               uint8_t* destination, int count) {
  uint32_t* P = boxes.sums;
  uint32_t sum = 0;
  P[0] = 0;
  for (int i = 0; i < count; ++i) P[i + 1] = sum += source[i];
  auto put = [&](int x, uint32_t value) {
    int blurred = int(value);
    if constexpr (Sharpen) blurred = std::clamp(2 * int(source[x]) - blurred, 0, 255);
    destination[x] = uint8_t(blurred);
  };
  const int widest = boxes.radius[boxes.n - 1];
  const int innerFrom = widest, innerTo = count - 1 - widest;
  for (int x = 0; x < std::min(count, innerFrom); ++x)
    put(x, CutAverage<uint32_t>(boxes, P, 1, x, count));
  int x = std::max(0, innerFrom);
  for (; x + 7 <= innerTo; x += 8) {
    Lanes8 eight;
    if (!FlatAverage(boxes, P, 1, x, eight)) eight = WholeAverage<Lanes8>(boxes, P, 1, x);
    for (int i = 0; i < 8; ++i) put(x + i, eight[i]);
  }
  for (; x <= innerTo; ++x) put(x, WholeAverage<uint32_t>(boxes, P, 1, x));
  for (x = std::max({0, innerFrom, innerTo + 1}); x < count; ++x)
    put(x, CutAverage<uint32_t>(boxes, P, 1, x, count));
}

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

constexpr int kStrip = 64;  // bytes of each row filtered down the columns together

// The columns of a strip of bytes (whatever the channels: each byte is its own column),
// in place and mixed with what was there; every row's lanes are added at once, so no column
// is gathered. The sums hold (h + 1) x kStrip. A full strip is read and written in the
// picture itself, a narrower one (the last) through a copy of its bytes.
template <bool Sharpen, bool Full, bool Avx2>
[[gnu::always_inline]] inline void StripBody(const Boxes& boxes, uint8_t* top, ptrdiff_t stride,
                                             int bytes, int h, int m) {
  uint32_t* P = boxes.sums;
  constexpr int L = kStrip;
  constexpr int V = kStrip / 8;
  uint8_t in[kStrip] = {};
  // The running sums stay in registers (an array set by = {} would be zeroed in memory).
  Lanes8 sum[V];
#pragma GCC unroll 8
  for (int v = 0; v < V; ++v) {
    sum[v] = Lanes8{};
    std::memcpy(P + v * 8, &sum[v], sizeof sum[v]);
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = top + y * stride;
    if constexpr (!Full) {
      std::memcpy(in, row, size_t(bytes));
      row = in;
    }
#pragma GCC unroll 8
    for (int v = 0; v < V; ++v) {
      Lanes8 widened;
      Widen<Avx2>(row + v * 8, widened);
      sum[v] += widened;
      std::memcpy(P + (y + 1) * L + v * 8, &sum[v], sizeof sum[v]);
    }
  }
  const int widest = boxes.radius[boxes.n - 1];
  uint8_t filtered[kStrip];
  const bool keep = Sharpen || m <= 256;  // the row's own bytes are needed after
  for (int y = 0; y < h; ++y) {
    uint8_t* row = top + y * stride;
    const uint8_t* own = row;
    if (!Full && keep) {
      std::memcpy(in, row, size_t(bytes));
      own = in;
    }
    Lanes8 eight[V];
    if (y < widest || y + widest >= h) {
      for (int v = 0; v < V; ++v) eight[v] = CutAverage<Lanes8>(boxes, P + v * 8, L, y, h);
    } else {
      bool flat = true;
      for (int v = 0; v < V && flat; ++v) flat = FlatAverage(boxes, P + v * 8, L, y, eight[v]);
      if (!flat) {
        // Boxes outside, the strip's lanes inside: each weight is read once a row.
        Lanes8 acc[V];
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) acc[v] = Lanes8{};
        for (int k = 0; k < boxes.n; ++k) {
          const int r = boxes.radius[k];
          const uint32_t w = uint32_t(boxes.weight[k]);
          const uint32_t* high = P + (y + r + 1) * L;
          const uint32_t* low = P + (y - r) * L;
#pragma GCC unroll 8
          for (int v = 0; v < V; ++v)
            acc[v] += w * (At<Lanes8>(high, v * 8) - At<Lanes8>(low, v * 8));
        }
#pragma GCC unroll 8
        for (int v = 0; v < V; ++v) eight[v] = (acc[v] + 32768) >> 16;
      }
    }
    uint8_t* out = Full && !keep ? row : filtered;
    Narrow<Avx2, V>(eight, out);
    if constexpr (Sharpen)
      for (int i = 0; i < bytes; ++i)
        filtered[i] = uint8_t(std::clamp(2 * int(own[i]) - int(filtered[i]), 0, 255));
    if (keep)
      Mix(own, filtered, row, bytes, m);
    else if (!Full)
      std::memcpy(row, filtered, size_t(bytes));
  }
}

// Full strips in AVX2 when the boxes are narrow: the prefix sums kept modulo 2^16 still
// give each window's sum exactly, in half the memory, and one multiply-add takes two
// boxes' window sums times their weights into 32-bit lanes. Its interleaving works
// within each 128-bit half: a vector of 16 columns comes out as columns 0-3 and 8-11
// (low) and 4-7 and 12-15 (high), put back in order with the sums.
template <bool Sharpen>
__attribute__((target("avx2"))) inline void NarrowStripBody(const Boxes& boxes, uint8_t* top,
                                                            ptrdiff_t stride, int h, int m) {
  uint16_t* P = reinterpret_cast<uint16_t*>(boxes.sums);
  constexpr int L = kStrip;
  constexpr int V = kStrip / 16;
  __m256i sum[V];
#pragma GCC unroll 4
  for (int v = 0; v < V; ++v) {
    sum[v] = _mm256_setzero_si256();
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(P + v * 16), sum[v]);
  }
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = top + y * stride;
#pragma GCC unroll 4
    for (int v = 0; v < V; ++v) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + v * 16));
      sum[v] = _mm256_add_epi16(sum[v], _mm256_cvtepu8_epi16(bytes));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(P + (y + 1) * L + v * 16), sum[v]);
    }
  }
  const int n = boxes.n, widest = boxes.radius[n - 1];
  __m256i pairs[(LImgProSS::kMaxBoxes + 1) / 2];
  MakePairs(boxes, pairs);
  const __m256i whole = _mm256_set1_epi16(int16_t(255 * (2 * widest + 1)));
  const bool keep = Sharpen || m <= 256;  // the row's own bytes are needed after
  uint8_t filtered[kStrip];
  for (int y = 0; y < h; ++y) {
    uint8_t* row = top + y * stride;
    Lanes8 eight[8];
    if (y < widest || y + widest >= h) {
      // Cut windows: their sums widened, weighted and divided as in the wide form.
      const int slot =
          y < boxes.cuts.leftEnd ? y : boxes.cuts.leftEnd + (y - boxes.cuts.rightStart);
      const uint32_t* W = boxes.cuts.weights + size_t(slot) * n;
      Lanes8 acc[8];
#pragma GCC unroll 8
      for (int i = 0; i < 8; ++i) acc[i] = Lanes8{};
      for (int k = 0; k < n; ++k) {
        const int r = boxes.radius[k];
        const int lo = std::max(0, y - r), hi = std::min(h - 1, y + r);
#pragma GCC unroll 4
        for (int v = 0; v < V; ++v) {
          const __m256i d = Difference(P + (hi + 1) * L + v * 16, P + lo * L + v * 16);
          acc[2 * v] += W[k] * Lanes8(_mm256_cvtepu16_epi32(_mm256_castsi256_si128(d)));
          acc[2 * v + 1] += W[k] * Lanes8(_mm256_cvtepu16_epi32(_mm256_extracti128_si256(d, 1)));
        }
      }
      for (int i = 0; i < 8; ++i) DivideRounded(acc[i], boxes.cuts.totals[slot], eight[i]);
    } else {
      __m256i flat = _mm256_set1_epi16(-1), full[V];
#pragma GCC unroll 4
      for (int v = 0; v < V; ++v) {
        const __m256i d =
            Difference(P + (y + widest + 1) * L + v * 16, P + (y - widest) * L + v * 16);
        full[v] = _mm256_cmpeq_epi16(d, whole);
        flat = _mm256_and_si256(
            flat, _mm256_or_si256(full[v], _mm256_cmpeq_epi16(d, _mm256_setzero_si256())));
      }
      if (_mm256_movemask_epi8(flat) == -1) {
        // Whole windows all of 0 or all of 255 (a mask's inside and outside).
#pragma GCC unroll 4
        for (int v = 0; v < V; ++v) {
          eight[2 * v] =
              Lanes8(_mm256_cvtepi16_epi32(_mm256_castsi256_si128(full[v]))) & boxes.full;
          eight[2 * v + 1] =
              Lanes8(_mm256_cvtepi16_epi32(_mm256_extracti128_si256(full[v], 1))) & boxes.full;
        }
      } else {
        NarrowAverage(boxes, pairs, P, L, y, eight);
      }
    }
    uint8_t* out = keep ? filtered : row;
    Narrow<true, 8>(eight, out);
    if constexpr (Sharpen)
      for (int i = 0; i < kStrip; ++i)
        filtered[i] = uint8_t(std::clamp(2 * int(row[i]) - int(filtered[i]), 0, 255));
    if (keep) Mix(row, filtered, row, kStrip, m);
  }
}

// A row of four channels, in the form that fits it.
template <bool Sharpen, bool Avx2>
[[gnu::always_inline]] inline void Row4(const Boxes& b, const uint8_t* source, uint8_t* destination,
                                        int count) {
  if constexpr (Avx2) {
    if (b.narrow) return FilterBody<4, Sharpen, true>(b, source, destination, count);
  }
  FilterBody<4, Sharpen>(b, source, destination, count);
}

// A strip of the columns, in the form that fits it.
template <bool Sharpen, bool Avx2>
[[gnu::always_inline]] inline void Strip(const Boxes& b, uint8_t* top, ptrdiff_t stride, int bytes,
                                         int h, int m) {
  if constexpr (Avx2) {
    if (b.narrow && bytes == kStrip) return NarrowStripBody<Sharpen>(b, top, stride, h, m);
  }
  if (bytes == kStrip)
    StripBody<Sharpen, true, Avx2>(b, top, stride, bytes, h, m);
  else
    StripBody<Sharpen, false, Avx2>(b, top, stride, bytes, h, m);
}

// Each filter twice: for AVX2, which has the 32-bit multiplies in one instruction, and for
// any x86-64. Chosen once at run time (an ifunc resolver would run before a sanitizer's
// runtime is ready).
using LineFilter = void (*)(const Boxes&, const uint8_t*, uint8_t*, int);
using StripFilter = void (*)(const Boxes&, uint8_t*, ptrdiff_t, int, int, int);
struct Filters {
  LineFilter blur4, blur3, blur1, sharp4, sharp3, sharp1;
  StripFilter blurStrip, sharpStrip;
};

#define QM_FILTERS(suffix, target, avx2)                                                           \
  target __attribute__((flatten)) void Blur4##suffix(const Boxes& b, const uint8_t* s, uint8_t* d, \
                                                     int n) {                                      \
    Row4<false, avx2>(b, s, d, n);                                                                 \
  }                                                                                                \
  target __attribute__((flatten)) void Blur3##suffix(const Boxes& b, const uint8_t* s, uint8_t* d, \
                                                     int n) {                                      \
    FilterBody<3, false>(b, s, d, n);                                                              \
  }                                                                                                \
  target __attribute__((flatten)) void Blur1##suffix(const Boxes& b, const uint8_t* s, uint8_t* d, \
                                                     int n) {                                      \
    FilterBody1<false>(b, s, d, n);                                                                \
  }                                                                                                \
  target __attribute__((flatten)) void Sharp4##suffix(const Boxes& b, const uint8_t* s,            \
                                                      uint8_t* d, int n) {                         \
    Row4<true, avx2>(b, s, d, n);                                                                  \
  }                                                                                                \
  target __attribute__((flatten)) void Sharp3##suffix(const Boxes& b, const uint8_t* s,            \
                                                      uint8_t* d, int n) {                         \
    FilterBody<3, true>(b, s, d, n);                                                               \
  }                                                                                                \
  target __attribute__((flatten)) void Sharp1##suffix(const Boxes& b, const uint8_t* s,            \
                                                      uint8_t* d, int n) {                         \
    FilterBody1<true>(b, s, d, n);                                                                 \
  }                                                                                                \
  target __attribute__((flatten)) void BlurStrip##suffix(const Boxes& b, uint8_t* t, ptrdiff_t s,  \
                                                         int bytes, int h, int m) {                \
    Strip<false, avx2>(b, t, s, bytes, h, m);                                                      \
  }                                                                                                \
  target __attribute__((flatten)) void SharpStrip##suffix(const Boxes& b, uint8_t* t, ptrdiff_t s, \
                                                          int bytes, int h, int m) {               \
    Strip<true, avx2>(b, t, s, bytes, h, m);                                                       \
  }                                                                                                \
  const Filters k##suffix = {                                                                      \
      Blur4##suffix,  Blur3##suffix,  Blur1##suffix,     Sharp4##suffix,                           \
      Sharp3##suffix, Sharp1##suffix, BlurStrip##suffix, SharpStrip##suffix};

QM_FILTERS(AVX2, __attribute__((target("avx2"))), true)
QM_FILTERS(Plain, , false)
#undef QM_FILTERS

// One round over a 16 x 16 block of bytes: rows i and i + 8 interleaved into rows 2i and
// 2i + 1. Each round rotates the bits of a byte's row and column number by one, so four
// rounds swap them.
[[gnu::always_inline]] inline void Interleave(const __m128i (&from)[16], __m128i (&to)[16]) {
#pragma GCC unroll 8
  for (int i = 0; i < 8; ++i) {
    to[2 * i] = _mm_unpacklo_epi8(from[i], from[i + 8]);
    to[2 * i + 1] = _mm_unpackhi_epi8(from[i], from[i + 8]);
  }
}

// A plane of bytes turned over its diagonal: to[x][y] = from[y][x], w x h into h x w.
void Transpose(const uint8_t* from, ptrdiff_t fromStride, uint8_t* to, ptrdiff_t toStride, int w,
               int h) {
  int y0 = 0;
  for (; y0 + 16 <= h; y0 += 16) {
    int x0 = 0;
    for (; x0 + 16 <= w; x0 += 16) {
      // Unrolled, so that the rounds go from registers to registers.
      __m128i a[16], b[16];
#pragma GCC unroll 16
      for (int i = 0; i < 16; ++i)
        a[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + (y0 + i) * fromStride + x0));
      Interleave(a, b);
      Interleave(b, a);
      Interleave(a, b);
      Interleave(b, a);
#pragma GCC unroll 16
      for (int i = 0; i < 16; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + (x0 + i) * toStride + y0), a[i]);
    }
    for (int y = y0; y < y0 + 16; ++y)
      for (int x = x0; x < w; ++x) to[x * toStride + y] = from[y * fromStride + x];
  }
  for (int y = y0; y < h; ++y)
    for (int x = 0; x < w; ++x) to[x * toStride + y] = from[y * fromStride + x];
}

const Filters& TheFilters() {
  static const Filters& filters = __builtin_cpu_supports("avx2") ? kAVX2 : kPlain;
  return filters;
}

}  // namespace

void LImgProSS::FilterLine(const uint8_t* source, uint8_t* destination, int count, int channels,
                           bool sharpen) const {
  // Four 32-bit lanes a position, and four 16-bit ones beside them for the narrow form.
  sums_.resize(size_t(count + 1) * 6);
  Boxes boxes = MakeBoxes(boxes_, radius_, weight_, sums_.data());
  MakeCuts(boxes, count, cuts_, cutsCount_ == count);
  cutsCount_ = count;
  const Filters& f = TheFilters();
  const LineFilter filter = channels == 4   ? (sharpen ? f.sharp4 : f.blur4)
                            : channels == 3 ? (sharpen ? f.sharp3 : f.blur3)
                                            : (sharpen ? f.sharp1 : f.blur1);
  filter(boxes, source, destination, count);
}

void LImgProSS::BlurRow(const uint8_t* source, uint8_t* destination, int count,
                        int channels) const {
  if (boxes_ == 0)
    std::memcpy(destination, source, size_t(count) * channels);
  else
    FilterLine(source, destination, count, channels, false);
}

void LImgProSS::SharpRow(const uint8_t* source, uint8_t* destination, int count,
                         int channels) const {
  if (boxes_ == 0)
    std::memcpy(destination, source, size_t(count) * channels);
  else
    FilterLine(source, destination, count, channels, true);
}

LProcessResult LImgProSS::Strips(LProcessInterface& process, uint8_t* top, ptrdiff_t stride,
                                 int bytes, int count, int m, bool sharpen,
                                 std::vector<uint32_t>& sums) const {
  sums.resize(size_t(count + 1) * kStrip);
  Boxes boxes = MakeBoxes(boxes_, radius_, weight_, sums.data());
  MakeCuts(boxes, count, cuts_, true);
  const StripFilter strip = sharpen ? TheFilters().sharpStrip : TheFilters().blurStrip;
  for (int x0 = 0; x0 < bytes; x0 += kStrip) {
    if (process.IsToStop()) return kLProcessStopped;
    strip(boxes, top + x0, stride, std::min(kStrip, bytes - x0), count, m);
  }
  return kLProcessCompleted;
}

int LImgProSS::MixShare() const {
  const double R = std::fabs(radius_value_);
  return R >= 6 ? 257 : int(R * 256 / 6 + 0.5);
}

void LImgProSS::MakeCutsFor(int count) const {
  if (cutsCount_ == count) return;
  Boxes boxes = MakeBoxes(boxes_, radius_, weight_, nullptr);
  MakeCuts(boxes, count, cuts_, false);
  cutsCount_ = count;
}

LProcessResult LImgProSS::StripsOnce(LProcessInterface& process, uint8_t* top, ptrdiff_t stride,
                                     int bytes, int count, int m, bool sharpen) const {
  MakeCutsFor(count);
  return Strips(process, top, stride, bytes, count, m, sharpen, sums_);
}

LProcessResult LImgProSS::Plane(LProcessInterface& process, uint8_t* destination,
                                ptrdiff_t destinationStride, const uint8_t* source,
                                ptrdiff_t sourceStride, int w, int h, int m, bool sharpen) const {
  // The rows are the columns of the picture turned over its diagonal, which the strips
  // filter 64 at a time: a row alone would add its sums one by one. Each piece turns and
  // filters its own band of rows, then (all rows done) turns back and filters its own band
  // of columns: the pieces touch apart bytes, so the bytes do not depend on how many run.
  // Rows of whole cache lines, so that two pieces' bands never share one.
  const ptrdiff_t turnedStride = (h + 63) / 64 * 64;
  turned_.resize(size_t(w) * size_t(turnedStride) + 64);
  uint8_t* turned = turned_.data() + (64 - reinterpret_cast<uintptr_t>(turned_.data()) % 64) % 64;
  // Another thread may not ask the caller's progress: between the passes the caller does.
  LProcessInterfaceVoid never;
  LProcessInterface& inPiece = pool_ ? never : process;
  std::atomic<bool> stopped{false};
  pieceSums_.resize(size_t(LWorkPool::MaxBands(pool_)));
  MakeCutsFor(w);
  LWorkPool::Bands(
      pool_, h, LWorkPool::Unit(pool_, kStrip, size_t(w)), [&](int i, int from, int to) {
        Transpose(source + from * sourceStride, sourceStride, turned + from, turnedStride, w,
                  to - from);
        if (Strips(inPiece, turned + from, turnedStride, to - from, w, m, sharpen, pieceSums_[i]) !=
            kLProcessCompleted)
          stopped = true;
      });
  if (stopped || process.IsToStop()) return kLProcessStopped;
  MakeCutsFor(h);
  LWorkPool::Bands(pool_, w, LWorkPool::Unit(pool_, kStrip, size_t(h)),
                   [&](int i, int from, int to) {
                     Transpose(turned + from * turnedStride, turnedStride, destination + from,
                               destinationStride, h, to - from);
                     if (Strips(inPiece, destination + from, destinationStride, to - from, h, m,
                                sharpen, pieceSums_[i]) != kLProcessCompleted)
                       stopped = true;
                   });
  return stopped ? kLProcessStopped : kLProcessCompleted;
}

LProcessResult LImgProSS::Process(LProcessInterface& process, LImageBuffer& destination,
                                  const LImageBuffer& source, int channels) const {
  const int w = source.GetWidth(), h = source.GetHeight();
  const int bytes = w * channels;
  const int m = MixShare();
  const bool sharpen = radius_value_ > 0;

  if (boxes_ > 0 && channels == 1) {
    if (w == 0 || h == 0) return kLProcessCompleted;
    return Plane(process, destination.GetPictureRow(0), destination.GetPictureStride(),
                 source.GetPictureRow(0), source.GetPictureStride(), w, h, m, sharpen);
  }
  std::vector<uint8_t> line(size_t(w) * channels);
  for (int y = 0; y < h; ++y) {
    if (y % 64 == 0 && process.IsToStop()) return kLProcessStopped;
    const uint8_t* in = source.GetPictureRow(y);
    uint8_t* out = destination.GetPictureRow(y);
    if (boxes_ == 0) {
      std::memcpy(out, in, size_t(bytes));
      continue;
    }
    FilterLine(in, line.data(), w, channels, sharpen);
    Mix(in, line.data(), out, bytes, m);
  }
  if (boxes_ == 0 || h == 0) return kLProcessCompleted;
  return StripsOnce(process, destination.GetPictureRow(0), destination.GetPictureStride(), bytes, h,
                    m, sharpen);
}

LProcessResult LImgProSS::ProcessPlane(LProcessInterface& process, uint8_t* destination,
                                       ptrdiff_t destinationStride, const uint8_t* source,
                                       ptrdiff_t sourceStride, int w, int h) const {
  if (w <= 0 || h <= 0) return kLProcessCompleted;
  if (boxes_ == 0) {
    for (int y = 0; y < h; ++y)
      std::memmove(destination + y * destinationStride, source + y * sourceStride, size_t(w));
    return kLProcessCompleted;
  }
  return Plane(process, destination, destinationStride, source, sourceStride, w, h, MixShare(),
               radius_value_ > 0);
}

LProcessResult LImgProSS::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                       const LImageBuffer& source) const {
  if (!source.IsValid() || !destination.IsValid() || source.GetWidth() != destination.GetWidth() ||
      source.GetHeight() != destination.GetHeight() ||
      source.GetPixelFormat() != destination.GetPixelFormat())
    return kLProcessFailed;
  switch (source.GetPixelFormat()) {
    case LPF_B8G8R8A8:
      return Process(process, destination, source, 4);
    case LPF_B8G8R8:
      return Process(process, destination, source, 3);
    case LPF_I8:
      return Process(process, destination, source, 1);
    default:
      return kLProcessFailed;
  }
}

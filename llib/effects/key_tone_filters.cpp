/*
 * Applies keying, two-tone, vignette, border, old-film and noise filters to picture rows. A
 * ProcessImage call checks the buffer first, then works in place or from source to destination.
 * The chroma key looks its distances up in tables that are rebuilt whenever colour or mode
 * changes, and the old film looks its greys up in a table redrawn on each call. Several filters
 * pair a per-pixel method with an SSE2 row loop that has to give the same bytes, so a change of
 * arithmetic belongs in both. Where a pool is used, bands of rows share only data they read.
 */
#include "llib/effects/key_tone_filters.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <emmintrin.h>

#include "llib/effects/effect_video_source.h"
#include "llib/graphics/blank_image.h"
#include "llib/graphics/image_pixel_effect.h"
#include "llib/unix/process_interface_void.h"
#include "llib/unix/work_pool.h"

// --- chroma key ---

LImgProChromaKey::LImgProChromaKey(uint8_t red, uint8_t green, uint8_t blue, uint8_t lowTolerance,
                                   uint8_t highTolerance, LImgProChromaKeyMode mode)
    : low_(lowTolerance), high_(highTolerance), mode_(mode), distance_(65536), alphaFactor_(65536) {
  // The colour has to be in place before SetMode, which derives luma_ from it and then fills the
  // tables.
  red_ = red;
  green_ = green;
  blue_ = blue;
  SetMode(mode);
}

// Goes through SetMode again because in the automatic mode a new colour can switch between luma
// and chroma keying, and because either way the tables depend on the colour.
void LImgProChromaKey::SetPickedColor(uint8_t red, uint8_t green, uint8_t blue) {
  red_ = red;
  green_ = green;
  blue_ = blue;
  SetMode(mode_);
}

// Settles luma_ first, since CalculateChromaKey fills the tables for one kind of keying only. In
// the automatic case the spread of the channels decides: (100, 102, 104) spreads by 4 and keys by
// luma, (100, 102, 105) spreads by 5 and keys by chroma.
void LImgProChromaKey::SetMode(LImgProChromaKeyMode mode) {
  mode_ = mode;
  if (mode == 0)
    luma_ = true;
  else if (mode == 1)
    luma_ = false;
  else
    luma_ = std::max({red_, green_, blue_}) - std::min({red_, green_, blue_}) < 5;
  CalculateChromaKey();
}

// Truncates to 16 for black and 235 for white, which is where the 220 luma entries of the distance
// table come from.
int LImgProChromaKey::Luma(int r, int g, int b) {
  return int(r * 0.2567890625 + 16 + g * 0.50412890625 + b * 0.09790625);
}
// Cb and Cr stay within 0 to 255 for 8-bit channels: the extremes are 0.5 and 255.5 before
// truncation. That lets the two together index a table of 256 x 256 without a clamp.
int LImgProChromaKey::Cb(int r, int g, int b) { return int(r * -0.168736 + 128 + g * -0.331264 + b * 0.5); }
int LImgProChromaKey::Cr(int r, int g, int b) { return int(r * 0.5 + 128 + g * -0.418688 + b * -0.081312); }

// Has to run after each change of colour, tolerance or luma_, as the per-pixel method trusts the
// tables blindly.
void LImgProChromaKey::CalculateChromaKey() {
  if (luma_) {
    const int key = Luma(red_, green_, blue_);
    // Entry i stands for luma i + 16. With a key luma of 126, entry 10 holds |26 - 126| = 100.
    // alphaFactor_ keeps its former contents here, since luma keying does not read it.
    for (int i = 0; i < 220; ++i) distance_[size_t(i)] = std::abs(i + 16 - key);
    return;
  }
  const int cb = Cb(red_, green_, blue_), cr = Cr(red_, green_, blue_);
  // With high at most low nothing lies between them: keyed below low, copied above.
  const double span = high_ > low_ ? double(high_ - low_) : 0;
  // i is Cb and j is Cr; the lookup in LPixApplyEffect has to build its index in the same order.
  for (int i = 0; i < 256; ++i)
    for (int j = 0; j < 256; ++j) {
      const double d = std::sqrt(double((cr - j) * (cr - j) + (cb - i) * (cb - i)));
      distance_[size_t(i * 256 + j)] = d;
      // The share of key colour in a pixel, falling from 1 at low to 0 at high: with low 10 and
      // high 30 a distance of 15 gives 1 - 5 / 20 = 0.75. Entries outside the band leave the range
      // 0 to 1, but only those inside it are read.
      alphaFactor_[size_t(i * 256 + j)] = span > 0 ? 1 - (d - low_) / span : 0;
    }
}

// Reads what it needs from the source before writing over it, so source and destination may be the
// same pixel.
void LImgProChromaKey::LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const {
  if (luma_) {
    // The clamp bounds the index to 0 to 219, the part of the table that luma keying fills.
    const int y = std::clamp(Luma(s.r, s.g, s.b), 16, 235) - 16;
    const double dist = distance_[size_t(y)];
    if (dist < low_) {
      d.b = d.g = d.r = d.a = 0;
    } else if (dist < high_) {
      const double c = dist / 219, a = s.a / 255.0;
      d.b = uint8_t(std::max(0.0, s.b * (1 - c) * a));
      d.g = uint8_t(std::max(0.0, s.g * (1 - c) * a));
      d.r = uint8_t(std::max(0.0, s.r * (1 - c) * a));
      d.a = uint8_t(255 - 255 * c);
    } else {
      d = s;
    }
    return;
  }
  const size_t index = size_t(Cb(s.r, s.g, s.b) * 256 + Cr(s.r, s.g, s.b));
  const double dist = distance_[index];
  if (dist < low_) {
    d.b = d.g = d.r = d.a = 0;
  } else if (dist < high_) {
    // Takes the key's share out of the colour and lowers alpha by the same share. For a key green
    // of 255, e of 0.75 and an opaque pixel with green 200, green becomes 200 - 191.25, cut to 8,
    // and alpha 63. The max is needed because a negative double does not convert to uint8_t with a
    // defined result.
    const double e = alphaFactor_[index], a = s.a / 255.0;
    d.b = uint8_t(std::max(0.0, s.b - blue_ * e) * a);
    d.g = uint8_t(std::max(0.0, s.g - green_ * e) * a);
    d.r = uint8_t(std::max(0.0, s.r - red_ * e) * a);
    d.a = uint8_t((1 - e) * 255);
  } else {
    d = s;
  }
}

void LImgProChromaKey::LPixApplyEffect(const LPFB8G8R8& s, LPFB8G8R8& d) const { LPixApplyThroughBGRA(*this, s, d); }
void LImgProChromaKey::LPixApplyEffect(const LPFB5G5R5X1& s, LPFB5G5R5X1& d) const {
  LPixApplyThroughBGRA(*this, s, d);
}
void LImgProChromaKey::LPixApplyEffect(const LPFB5G5R5A1& s, LPFB5G5R5A1& d) const {
  LPixApplyThroughBGRA(*this, s, d);
}
void LImgProChromaKey::LPixApplyEffect(const LPFB5G6R5& s, LPFB5G6R5& d) const { LPixApplyThroughBGRA(*this, s, d); }

namespace {
// Calls the per-pixel pass only; ProcessImage of the filter itself would recurse.
template <class F>
struct PixelsOnly {
  // Held by reference, so the wrapper must not outlive the filter; the callers here build it as a
  // temporary for a single call.
  const F& filter;
  template <class PF>
  void LPixApplyEffect(const PF& s, PF& d) const {
    // Overload resolution on the pixel type picks the filter's method, so a format the filter has
    // no overload for fails at compile time.
    filter.LPixApplyEffect(s, d);
  }
};
}  // namespace

LProcessResult LImgProChromaKey::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                              const LImageBuffer& source) const {
  if (!source.IsValid() || !destination.IsValid() || source.GetFormat().pf != destination.GetFormat().pf ||
      source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight())
    return kLProcessFailed;
  // More than a shortcut: with low 0 and high 1, a pixel at distance 0 would still fall into the
  // blended band of LPixApplyEffect, while here it is kept as it is.
  if (KeysNothing()) {
    LImageBufferCopy(destination, source);
    return kLProcessCompleted;
  }
  return LApplyImageProcess(destination, source, PixelsOnly<LImgProChromaKey>{*this}, process);
}

LProcessResult LImgProChromaKey::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid()) return kLProcessFailed;
  if (KeysNothing()) return kLProcessCompleted;
  return LApplyImageProcess(image, PixelsOnly<LImgProChromaKey>{*this}, process);
}

// --- two tone ---

void LImgProTwoTone::LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const {
  // The weights add up to 1024, so adding 512 and shifting by 10 is a rounded division. White
  // gives exactly 255, and pure red (78030 + 512) >> 10 = 76.
  const int luma = (s.r * 306 + s.g * 601 + s.b * 117 + 512) >> 10;
  // A luma equal to the threshold still takes the first colour, so a threshold of 255 never yields
  // the second.
  const LGuiColorRef& c = luma > threshold_ ? second_ : first_;
  d.b = c.GetBlue();
  d.g = c.GetGreen();
  d.r = c.GetRed();
  d.a = s.a;
}

// For LPFB8G8R8A8 overload resolution prefers the plain method above, which leaves this template
// to the other formats.
template <class PF>
void LImgProTwoTone::LPixApplyEffect(const PF& s, PF& d) const {
  LPixApplyThroughBGRA(*this, s, d);
}

void LImgProTwoTone::ApplyRow(LPFB8G8R8A8* pixels, int width) const {
  // Both colours are packed with a zero top byte, so that each pixel's own alpha can be joined in
  // with a plain OR.
  const uint32_t first = uint32_t(first_.GetBlue()) | uint32_t(first_.GetGreen()) << 8 | uint32_t(first_.GetRed()) << 16;
  const uint32_t second =
      uint32_t(second_.GetBlue()) | uint32_t(second_.GetGreen()) << 8 | uint32_t(second_.GetRed()) << 16;
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xff000000u));
  // Blue and green, red and alpha weighed in pairs: each pixel's two sums side by side.
  const __m128i weights = _mm_set_epi16(0, 306, 601, 117, 0, 306, 601, 117);
  const __m128i round = _mm_set1_epi32(512), threshold = _mm_set1_epi32(threshold_);
  const __m128i a = _mm_set1_epi32(int(first)), b = _mm_set1_epi32(int(second));
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    uint8_t* p = reinterpret_cast<uint8_t*>(pixels + x);
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(in, zero), weights);
    const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(in, zero), weights);
    // (bg0, r0, bg1, r1) and (bg2, r2, bg3, r3) to the four sums.
    const __m128i evens = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(lo), _mm_castsi128_ps(hi), 0x88));
    // The even sums hold blue plus green and the odd ones red, so adding them completes the luma
    // of four pixels. The casts only relabel the bits; nothing is converted to float.
    const __m128i odds = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(lo), _mm_castsi128_ps(hi), 0xdd));
    const __m128i luma = _mm_srai_epi32(_mm_add_epi32(_mm_add_epi32(evens, odds), round), 10);
    const __m128i above = _mm_cmpgt_epi32(luma, threshold);
    // The comparison gives all ones or all zeros per pixel, which selects the second or the first
    // colour without a branch.
    const __m128i colour = _mm_or_si128(_mm_and_si128(above, b), _mm_andnot_si128(above, a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(_mm_and_si128(in, alpha), colour));
  }
  // Up to three pixels remain: a width of 10 makes two groups of four and leaves 2.
  for (; x < width; ++x) LPixApplyEffect(pixels[x], pixels[x]);
}

LProcessResult LImgProTwoTone::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid()) return kLProcessFailed;
  // On the 32-bit path this is the only look at the stop request; the bands below then run to
  // their end.
  if (process.IsToStop()) return kLProcessStopped;
  if (image.GetPixelFormat() == LPF_B8G8R8A8) {
    const int w = image.GetWidth();
    // A row depends on nothing but its own pixels and on members that ApplyRow only reads, so the
    // order of the bands has no effect on the result.
    LWorkPool::Bands(pool_, image.GetHeight(), LWorkPool::Unit(pool_, 1, size_t(w) * 4), [&](int, int from, int to) {
      for (int y = from; y < to; ++y) ApplyRow(image.GetPictureRowAs<LPFB8G8R8A8>(y), w);
    });
    return kLProcessCompleted;
  }
  LApplyImageProcess(image, PixelsOnly<LImgProTwoTone>{*this}, process);
  return kLProcessCompleted;
}

// --- vignette and border ---

namespace {

// (o c + (255 - o) p) / 255 for blue, green, red and alpha at once, in 16-bit lanes of a
// 64-bit word: a lane's sum stays below 65026, where x / 255 = (x + 1 + (x >> 8)) >> 8.
inline uint32_t Blend(uint32_t pixel, uint64_t colour, uint32_t o) {
  constexpr uint64_t kLow = 0x00ff00ff00ff00ffull, kOne = 0x0001000100010001ull;
  // Spreads the four bytes out to one per 16-bit lane, the layout in which the colour already
  // arrives: 0xAARRGGBB becomes 0x00AA00RR00GG00BB.
  auto widen = [](uint32_t v) {
    const uint64_t w = v;
    return (w & 0xff) | (w & 0xff00) << 8 | (w & 0xff0000) << 16 | (w & 0xff000000) << 24;
  };
  // The weight must be at most 255, or the unsigned 255 - o wraps. Within that range no lane
  // carries into its neighbour, so one multiplication serves all four channels.
  const uint64_t x = o * colour + (255 - o) * widen(pixel);
  // Masking x >> 8 drops the bits that slide in from the lane above. Colour 200 over 100 at weight
  // 128 sums to 38300, and (38300 + 1 + 149) >> 8 = 150.
  const uint64_t q = ((x + kOne + ((x >> 8) & kLow)) >> 8) & kLow;
  return (uint32_t(q | q >> 8) & 0xffffu) | (uint32_t((q >> 32 | q >> 40) & 0xffff) << 16);
}

}  // namespace

// Weighs each pixel by its squared distance from the centre, with x offsets divided by the aspect
// so that the shape stretches with the picture. The weight is 0 at the inner radius and full at
// 0.8 of the height.
LProcessResult LImgProVignette::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;
  const int W = image.GetWidth(), H = image.GetHeight();
  const double aspect = double(W) / H;
  const int64_t d = int64_t((0.5 - size_) * H);
  const int64_t inner = d * d;
  const int64_t l = int64_t(H * 0.8);
  const int cy = int(H * 0.5), cx = int(W * 0.5);
  // For 200 x 100 at size 0.3 the inner square is 400 and the denominator 6400 - 400 = 6000. The
  // corner (0, 0) has 2500 + 2500 - 400 = 4600, a ratio of about 0.767 and, at strength 1, a
  // weight of 195.
  const int64_t denominator = l * l - inner;
  const uint8_t cb = colour_.GetBlue(), cg = colour_.GetGreen(), cr = colour_.GetRed();
  // The horizontal squares are the same for every row, so they are worked out once and only read
  // by the bands.
  std::vector<int64_t> fx2(static_cast<size_t>(W));
  int64_t widest = 0;
  for (int x = 0; x < W; ++x) {
    const int64_t fx = int64_t((x - cx) / aspect);
    fx2[size_t(x)] = fx * fx;
    widest = std::max(widest, fx * fx);
  }
  // The largest vertical square lies in the first or the last row. No numerator exceeds widest +
  // tallest or falls below -inner, so these bounds decide whether 32 bits suffice.
  const int64_t tallest = std::max(int64_t(cy) * cy, int64_t(H - 1 - cy) * (H - 1 - cy));
  // Numerators that fit 32 bits convert to the same float as their 64-bit selves, four at
  // a time; anything else, and a zero denominator, takes the plain loop.
  const bool narrow = denominator != 0 && widest + tallest < (int64_t(1) << 31) && inner < (int64_t(1) << 31);
  // The same colour in two layouts: lanes for Blend here, packed bytes for whole pixels next. Both
  // carry an alpha of 255, so blending also moves a pixel's alpha towards opaque.
  const uint64_t colour = uint64_t(cb) | uint64_t(cg) << 16 | uint64_t(cr) << 32 | uint64_t(255) << 48;
  const uint32_t solid = uint32_t(cb) | uint32_t(cg) << 8 | uint32_t(cr) << 16 | 0xff000000u;
  const double strength = strength_;
  LWorkPool::Bands(pool_, H, LWorkPool::Unit(pool_, 1, size_t(W) * 4), [&](int, int from, int to) {
    // Per pixel: -1 unchanged, 256 the colour, else the blend's weight.
    std::vector<int32_t> weights(static_cast<size_t>(W) + 4);
    // Four spare entries because the vector loop below runs in whole steps of four past the end of
    // the row: a width of 5 touches entries 4 to 7. Each band owns its vectors, so threads do not
    // share them.
    std::vector<int32_t> numerators(static_cast<size_t>(W) + 4, 0);
    for (int y = from; y < to; ++y) {
      uint32_t* p = reinterpret_cast<uint32_t*>(image.GetPictureRow(y));
      const int64_t dy2 = int64_t(y - cy) * (y - cy);
      if (!narrow) {
        for (int x = 0; x < W; ++x) {
          const int64_t numerator = fx2[size_t(x)] + dy2 - inner;
          // A zero denominator leaves only the sign: outside coloured, inside unchanged.
          const float m = denominator != 0 ? float(numerator) / float(denominator)
                          : numerator > 0  ? std::numeric_limits<float>::infinity()
                                           : -std::numeric_limits<float>::infinity();
          // A ratio of 1 or more takes the full colour whatever the strength; the strength only
          // scales the weights between.
          weights[size_t(x)] = m >= 1 ? 256 : m > 0 ? std::clamp(int(m * 255 * strength), 0, 255) : -1;
        }
      } else {
        for (int x = 0; x < W; ++x) numerators[size_t(x)] = int32_t(fx2[size_t(x)] + dy2 - inner);
        const __m128 fd = _mm_set1_ps(float(denominator)), k255 = _mm_set1_ps(255), one = _mm_set1_ps(1);
        const __m128 zero = _mm_setzero_ps();
        const __m128d s = _mm_set1_pd(strength), dzero = _mm_setzero_pd(), top = _mm_set1_pd(255);
        for (int x = 0; x < W; x += 4) {
          const __m128 m = _mm_div_ps(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&numerators[size_t(x)]))), fd);
          // Multiplied by 255 in float and only then by the strength in double, the order in which
          // the plain loop evaluates m * 255 * strength. Another order could round differently and
          // change a weight.
          const __m128 scaled = _mm_mul_ps(m, k255);
          // int(m 255 strength) held to 0 .. 255: clamping in double first is the same
          // for every value an int holds, and a NaN gives 0.
          auto weigh = [&](__m128 two) {
            const __m128d v = _mm_mul_pd(_mm_cvtps_pd(two), s);
            // _mm_max_pd returns its second operand when one of them is a NaN, so v has to stay
            // first for the result to be 0.
            return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(v, dzero), top));
          };
          // Doubles go two at a time: the low pair, then the high pair moved down, joined again
          // into four weights.
          const __m128i o = _mm_unpacklo_epi64(weigh(scaled), weigh(_mm_movehl_ps(scaled, scaled)));
          const __m128i full = _mm_castps_si128(_mm_cmpge_ps(m, one));
          // Not above 0 (NaN included, as the plain loop has it) is -1, at least 1 is 256.
          const __m128i above = _mm_castps_si128(_mm_cmpgt_ps(m, zero));
          __m128i w = _mm_or_si128(_mm_and_si128(full, _mm_set1_epi32(256)), _mm_andnot_si128(full, o));
          w = _mm_or_si128(_mm_and_si128(above, w), _mm_andnot_si128(above, _mm_set1_epi32(-1)));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(&weights[size_t(x)]), w);
        }
      }
      // Weight 0 gives the pixel back and 255 the solid colour, so every pixel blends:
      // four at a time in 16-bit lanes, the rest one by one.
      const __m128i zero = _mm_setzero_si128(), ones = _mm_set1_epi16(1), most = _mm_set1_epi32(255);
      const __m128i tint = _mm_set_epi16(255, short(cr), short(cg), short(cb), 255, short(cr), short(cg), short(cb));
      const __m128i full = _mm_set1_epi16(255);
      // The division of Blend, in eight lanes. Sums go up to 65025, past the signed 16-bit range,
      // so the shifts have to be the logical ones.
      auto divide = [&](__m128i v) { return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, ones), _mm_srli_epi16(v, 8)), 8); };
      int x = 0;
      for (; x + 4 <= W; x += 4) {
        // -1 to 0, 256 to 255.
        __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&weights[size_t(x)]));
        w = _mm_andnot_si128(_mm_cmplt_epi32(w, zero), w);
        const __m128i over = _mm_cmpgt_epi32(w, most);
        w = _mm_or_si128(_mm_and_si128(over, most), _mm_andnot_si128(over, w));
        const __m128i w16 = _mm_packs_epi32(w, w);
        const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
        // Repeats each weight over the four channels of its pixel: weights 1 2 3 4 become 1 1 1 1
        // 2 2 2 2 and 3 3 3 3 4 4 4 4.
        const __m128i w01 = _mm_unpacklo_epi32(pairs, pairs), w23 = _mm_unpackhi_epi32(pairs, pairs);
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + x));
        const __m128i p01 = _mm_unpacklo_epi8(pixels, zero), p23 = _mm_unpackhi_epi8(pixels, zero);
        auto mix = [&](__m128i pw, __m128i ww) {
          return divide(_mm_add_epi16(_mm_mullo_epi16(ww, tint), _mm_mullo_epi16(_mm_sub_epi16(full, ww), pw)));
        };
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + x), _mm_packus_epi16(mix(p01, w01), mix(p23, w23)));
      }
      // The marks -1 and 256 are acted on directly here, which gives the same bytes as the weights
      // 0 and 255 they turn into above.
      for (; x < W; ++x) {
        const int32_t o = weights[size_t(x)];
        if (o < 0) continue;
        p[x] = o > 255 ? solid : Blend(p[x], colour, uint32_t(o));
      }
    }
  });
  return kLProcessCompleted;
}

LProcessResult LImgProBorder::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;
  const int W = image.GetWidth(), H = image.GetHeight();
  // The smaller of the two products sets one thickness for all four sides: 0.05 of 640 x 360 gives
  // min(32, 18) = 18. A product below 1 truncates to 0 and leaves the picture unchanged.
  const int n = std::min(int(size_ * W), int(size_ * H));
  if (n <= 0) return kLProcessCompleted;
  LPFB8G8R8A8 colour;
  colour.SetBGR(colour_.GetBlue(), colour_.GetGreen(), colour_.GetRed());
  for (int y = 0; y < H; ++y) {
    LPFB8G8R8A8* p = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    // Covers n rows at each end; with a height of 360 and n of 18 these are rows 0 to 17 and 342
    // to 359.
    if (y < n || y > H - n - 1) {
      std::fill(p, p + W, colour);
      continue;
    }
    // With a size above 1, n can exceed the width of a tall picture, so both side fills are held
    // to the row.
    std::fill(p, p + std::min(n, W), colour);
    for (int x = std::max(0, W - n); x < W; ++x) p[x] = colour;
  }
  return kLProcessCompleted;
}

// --- old film and noise ---

void LImgProOldFilm::DrawBrightness() {
  // One draw for the whole picture, giving 70 to 99. The table then holds every dimmed grey, so
  // pixels need only a lookup: at 80 the grey 200 becomes 160.
  brightness_ = int(random_.Next() % 30) + 70;
  for (int i = 0; i < 256; ++i) table_[i] = uint8_t(i * brightness_ / 100);
}

LProcessResult LImgProOldFilm::ProcessImage(LProcessInterface& process, LImageBuffer& image) {
  // Drawn ahead of the checks, so a refused call moves the generator on as well; ProcessShifted
  // keeps the same order.
  DrawBrightness();
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return kLProcessFailed;
  LProcessInterfaceVideoEffect quiet(process);
  return ProcessImagePixelEffect<LPFB8G8R8A8>(*this, image, quiet);
}

// The destination must not share pixels with the source: a row is read dy rows away from where it
// is written, and another band may be writing there at the same time.
LProcessResult LImgProOldFilm::ProcessShifted(LProcessInterface& process, LImageBuffer& destination,
                                              const LImageBuffer& source, int dx, int dy, LWorkPool* pool) {
  DrawBrightness();
  if (!source.IsValid() || source.GetPixelFormat() != LPF_B8G8R8A8 || !destination.IsValid() ||
      destination.GetPixelFormat() != LPF_B8G8R8A8 || destination.GetWidth() != source.GetWidth() ||
      destination.GetHeight() != source.GetHeight())
    return kLProcessFailed;
  if (process.IsToStop()) return kLProcessStopped;
  const int W = source.GetWidth(), H = source.GetHeight();
  // "top > height", not ">=", as the clip of the shifted picture has it: a shift onto the
  // bottom edge is empty, not black.
  if (int64_t(W) + dx < 0 || int64_t(H) + dy < 0 || dx >= W || dy > H) {
    LCreateBlankImage(destination, LGuiColorAlpha(0, 0, 0, 255));
    return kLProcessCompleted;
  }
  // The output columns [x0, x1) and rows [y0, y1) that have a source pixel.
  const int x0 = std::clamp(-dx, 0, W), x1 = std::clamp(W - dx, 0, W);
  // A height of 100 and a dy of -30 give rows 30 to 99, with output row 30 reading source row 0.
  // The test above has already turned away shifts beyond the picture, so negating dx or dy cannot
  // overflow.
  const int y0 = std::clamp(-dy, 0, H), y1 = std::clamp(H - dy, 0, H);
  const size_t rowBytes = size_t(W) * 4;
  LWorkPool::Bands(pool, H, LWorkPool::Unit(pool, 1, rowBytes), [&](int, int from, int to) {
    for (int y = from; y < to; ++y) {
      uint8_t* out = destination.GetPictureRow(y);
      if (y < y0 || y >= y1 || x0 >= x1) {
        // Zero bytes mean alpha 0 too, unlike the opaque black of a shift past the picture.
        std::memset(out, 0, rowBytes);
        continue;
      }
      // Clears the margins left and right of the copied span, since the destination's former
      // contents are not otherwise overwritten there.
      std::memset(out, 0, size_t(x0) * 4);
      std::memset(out + size_t(x1) * 4, 0, size_t(W - x1) * 4);
      GreyRow(source.GetPictureRowAs<LPFB8G8R8A8>(y + dy) + (x0 + dx), reinterpret_cast<LPFB8G8R8A8*>(out) + x0,
              x1 - x0);
    }
  });
  return kLProcessCompleted;
}

// The weights add up to 256, so the index never passes 255. table_ is all zeros until ProcessImage
// or ProcessShifted has drawn a brightness, and greys looked up before that come out as 0.
void LImgProOldFilm::LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const {
  const uint8_t g = table_[(s.r * 76 + s.g * 155 + s.b * 25) / 256];
  d.b = d.g = d.r = g;
  d.a = s.a;
}

void LImgProOldFilm::GreyRow(const LPFB8G8R8A8* from, LPFB8G8R8A8* to, int width) const {
  const __m128i zero = _mm_setzero_si128();
  // Blue and green, red and alpha weighed in pairs: each pixel's two sums side by side.
  const __m128i weights = _mm_set_epi16(0, 76, 155, 25, 0, 76, 155, 25);
  alignas(16) int32_t grey[4];
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const uint32_t* s = reinterpret_cast<const uint32_t*>(from + x);
    uint32_t* p = reinterpret_cast<uint32_t*>(to + x);
    // Each group is loaded whole before it is stored, which is what lets both rows be the same
    // one.
    const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i lo = _mm_madd_epi16(_mm_unpacklo_epi8(in, zero), weights);
    const __m128i hi = _mm_madd_epi16(_mm_unpackhi_epi8(in, zero), weights);
    const __m128i evens = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(lo), _mm_castsi128_ps(hi), 0x88));
    const __m128i odds = _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(lo), _mm_castsi128_ps(hi), 0xdd));
    // SSE2 has no table lookup, so the four greys go through memory; the aligned store relies on
    // the alignas of the array. Shifting by 8 equals the division by 256 in LPixApplyEffect, as
    // the sums are not negative.
    _mm_store_si128(reinterpret_cast<__m128i*>(grey), _mm_srli_epi32(_mm_add_epi32(evens, odds), 8));
    const __m128i alpha = _mm_and_si128(in, _mm_set1_epi32(int(0xff000000u)));
    // Multiplying by 0x010101 copies a grey into blue, green and red and leaves the top byte free
    // for alpha: 0x50 becomes 0x505050.
    const __m128i shades = _mm_set_epi32(int(uint32_t(table_[grey[3]]) * 0x010101u), int(uint32_t(table_[grey[2]]) * 0x010101u),
                                         int(uint32_t(table_[grey[1]]) * 0x010101u), int(uint32_t(table_[grey[0]]) * 0x010101u));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_or_si128(alpha, shades));
  }
  for (; x < width; ++x) LPixApplyEffect(from[x], to[x]);
}

void LImgProNoise::LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const {
  if (amount_ <= 0) {
    d = s;
    return;
  }
  const int64_t w = int32_t(random_.Next());
  // The remainder takes the sign of w, so the offset runs from 1 - amount to 3 amount - 1. With
  // 13, a draw of 30 gives 13 - 4 = 9 and one of -30 gives 13 + 4 = 17. The 64-bit product keeps
  // the doubling from overflowing.
  const int offset = int(amount_ - w % (2 * int64_t(amount_)));
  d.b = uint8_t(std::clamp(s.b + offset, 0, 255));
  d.g = uint8_t(std::clamp(s.g + offset, 0, 255));
  d.r = uint8_t(std::clamp(s.r + offset, 0, 255));
  d.a = s.a;
}

// Takes one draw per pixel from left to right, so the result depends on the order in which rows
// are passed. Though const, it advances random_, so threads must not share one object without a
// lock.
void LImgProNoise::ApplyRow(LPFB8G8R8A8* pixels, int width) const {
  if (amount_ <= 0) return;
  // Quotients of 32-bit numbers by divisors below 2^22 are exact in double division
  // (a non-integer quotient lies at least 1 / divisor from the next integer); beyond
  // that, one pixel at a time.
  if (amount_ >= (1 << 21)) {
    for (int x = 0; x < width; ++x) LPixApplyEffect(pixels[x], pixels[x]);
    return;
  }
  // Works on a copy of the generator that goes back into random_ at the end. The loop above
  // returns earlier because LPixApplyEffect advances the member itself.
  LRandFast random = random_;
  const double divisor = 2.0 * amount_, amount = amount_;
  const __m128d d = _mm_set1_pd(divisor), a = _mm_set1_pd(amount);
  const __m128i zero = _mm_setzero_si128(), alpha = _mm_set1_epi32(int(0xff000000u));
  constexpr int kChunk = 256;
  alignas(16) int32_t draws[kChunk];
  for (int from = 0; from < width; from += kChunk) {
    const int n = std::min(kChunk, width - from);
    // The generator's steps are a chain; the arithmetic after them is not.
    for (int i = 0; i < n; ++i) draws[i] = int32_t(random.Next());
    int i = 0;
    // amount - w % divisor = amount - (w - trunc(w / divisor) divisor), exact in double.
    auto offsets = [&](const int32_t* w) {
      const __m128d w0 = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w)));
      const __m128d w1 = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(w + 2)));
      auto one = [&](__m128d v) {
        // Truncation towards zero is what the remainder operator implies; rounding to nearest
        // would change the offsets.
        const __m128d q = _mm_cvtepi32_pd(_mm_cvttpd_epi32(_mm_div_pd(v, d)));
        return _mm_cvttpd_epi32(_mm_sub_pd(a, _mm_sub_pd(v, _mm_mul_pd(q, d))));
      };
      return _mm_unpacklo_epi64(one(w0), one(w1));
    };
    for (; i + 4 <= n; i += 4) {
      // Offsets held to 16 bits and added with saturation: anything past +-255 clamps
      // the channel as the exact sum would.
      const __m128i o = offsets(draws + i);
      const __m128i o16 = _mm_packs_epi32(o, o);
      const __m128i pairs = _mm_unpacklo_epi16(o16, o16);
      const __m128i o01 = _mm_unpacklo_epi32(pairs, pairs), o23 = _mm_unpackhi_epi32(pairs, pairs);
      uint8_t* p = reinterpret_cast<uint8_t*>(pixels + from + i);
      const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i sums = _mm_packus_epi16(_mm_adds_epi16(_mm_unpacklo_epi8(in, zero), o01),
                                            _mm_adds_epi16(_mm_unpackhi_epi8(in, zero), o23));
      // The offset was added to the alpha lane as well, so that byte is thrown away and the
      // pixel's own alpha put back.
      const __m128i out = _mm_or_si128(_mm_and_si128(in, alpha), _mm_andnot_si128(alpha, sums));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), out);
    }
    // The rest of the chunk uses numbers already drawn; calling LPixApplyEffect here would draw
    // again and shift the noise of everything after it.
    for (; i < n; ++i) {
      const int offset = int(amount_ - int64_t(draws[i]) % (2 * int64_t(amount_)));
      LPFB8G8R8A8& q = pixels[from + i];
      q.b = uint8_t(std::clamp(q.b + offset, 0, 255));
      q.g = uint8_t(std::clamp(q.g + offset, 0, 255));
      q.r = uint8_t(std::clamp(q.r + offset, 0, 255));
    }
  }
  // Without this the next row would repeat the noise of this one.
  random_ = random;
}

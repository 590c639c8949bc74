/*
 * Prepares lookup tables and weight matrices for colour changes, so that powers and exponentials
 * are computed once per setting and not per pixel. Opacity, saturation and exposure fill tables
 * indexed by byte values; hue and temperature fill a 3 by 3 matrix of byte weights, the form that
 * ApplyRow works with, eight pixels at a time where the processor has AVX2.
 */
#include "llib/effects/colour_processors.h"

#include <algorithm>
#include <cmath>

#include <immintrin.h>

LImgProOpacity::LImgProOpacity(double percent) : percent_(percent) {
  for (int a = 0; a < 256; ++a) alpha_[a] = uint8_t(int(std::clamp(a * percent / 100, 0.0, 255.0)));
}

void LImgProSaturation::SetSaturation(int saturation) {
  saturation_ = saturation;
  if (saturation > 0) {
    factor_ = std::pow(3.0, saturation / 100.0);
  } else if (saturation == 0) {
    factor_ = 1;
  } else {
    // Below -90 the cube drives the factor towards 0: at -100 x is -1090, which leaves practically
    // no colour. At -90 both formulas give -90, so there is no jump.
    const double x = saturation <= -90 ? std::pow(double(saturation + 90), 3) - 90 : saturation;
    factor_ = std::pow(10.0, x / 100);
  }
  table_.resize(256 * 256);
  // Each v moves away from l or towards it by the factor: with factor 3, l = 100 and v = 120 give
  // 160, while v = l stays.
  for (int l = 0; l < 256; ++l)
    for (int v = 0; v < 256; ++v)
      table_[size_t(l) * 256 + v] = uint8_t(std::clamp(int((v - l) * factor_ + l + 0.5), 0, 255));
}

namespace {

// Each output channel in 32-bit lanes: (blue, red) and (green, alpha) words of each pixel
// against its (blue, red) and (green, 0) weights, summed, shifted and held to 255.
__attribute__((target("avx2"))) void ColourMatrixRowAVX2(const uint8_t (&matrix)[3][3],
                                                         LPFB8G8R8A8* pixels, int width) {
  const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF), top = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i most = _mm256_set1_epi32(255);
  __m256i blueRed[3], greenZero[3];
  for (int j = 0; j < 3; ++j) {
    // Matrix rows are input channels and columns output channels. Blue lies in the low word and
    // red in the high one, matching the masked pixel words below.
    blueRed[j] = _mm256_set1_epi32(int(uint32_t(matrix[2][j]) | uint32_t(matrix[0][j]) << 16));
    greenZero[j] = _mm256_set1_epi32(int(matrix[1][j]));
  }
  auto* bytes = reinterpret_cast<uint8_t*>(pixels);
  for (int x = 0; x + 8 <= width; x += 8) {
    __m256i* at = reinterpret_cast<__m256i*>(bytes + 4 * size_t(x));
    const __m256i p = _mm256_loadu_si256(at);
    const __m256i br = _mm256_and_si256(p, lowBytes);
    const __m256i ga = _mm256_and_si256(_mm256_srli_epi32(p, 8), lowBytes);
    __m256i out[3];
    for (int j = 0; j < 3; ++j) {
      const __m256i sum =
          _mm256_add_epi32(_mm256_madd_epi16(br, blueRed[j]), _mm256_madd_epi16(ga, greenZero[j]));
      // Three weighted bytes add up to at most 195075, which is 762 after the shift, so without
      // the limit a channel would spill into its neighbour when packed.
      out[j] = _mm256_min_epu32(_mm256_srli_epi32(sum, 8), most);
    }
    // out[0] red, out[1] green, out[2] blue; bytes B G R A.
    const __m256i result =
        _mm256_or_si256(_mm256_or_si256(out[2], _mm256_slli_epi32(out[1], 8)),
                        _mm256_or_si256(_mm256_slli_epi32(out[0], 16), _mm256_and_si256(p, top)));
    _mm256_storeu_si256(at, result);
  }
}

}  // namespace

void LImgProColourMatrix::ApplyRowPlain(LPFB8G8R8A8* pixels, int width) const {
  for (int x = 0; x < width; ++x) LPixApplyEffect(pixels[x], pixels[x]);
}

void LImgProColourMatrix::ApplyRow(LPFB8G8R8A8* pixels, int width) const {
  static const bool avx2 = __builtin_cpu_supports("avx2");
  int done = 0;
  if (avx2) {
    // The vector loop handles whole groups of eight only: width 27 gives 24 here and leaves 3 for
    // the plain loop.
    done = width / 8 * 8;
    ColourMatrixRowAVX2(matrix_, pixels, done);
  }
  ApplyRowPlain(pixels + done, width - done);
}

void LImgProHue::OrtsFromAngle(uint8_t& a, uint8_t& b, uint8_t& c, int angle) {
  // Expects 0 to 359. Two weights share 255: angle 60 gives 127 and 128, and at 120 the second has
  // it all, where the next branch takes over.
  if (angle <= 119) {
    const int v = (120 - angle) * 255 / 120;
    a = uint8_t(v), b = uint8_t(255 - v), c = 0;
  } else if (angle <= 239) {
    const int v = (240 - angle) * 255 / 120;
    a = 0, b = uint8_t(v), c = uint8_t(255 - v);
  } else {
    const int v = (360 - angle) * 255 / 120;
    a = uint8_t(255 - v), b = 0, c = uint8_t(v);
  }
}

void LImgProHue::SetHue(int hue) {
  hue %= 360;
  // The remainder keeps the sign, so -30 needs this step to become 330.
  if (hue < 0) hue += 360;
  hue_ = hue;
  for (int k = 0; k < 3; ++k)
    OrtsFromAngle(matrix_[k][0], matrix_[k][1], matrix_[k][2], (hue + 120 * k) % 360);
}

void LImgProTemperature::SetTemperature(int t) {
  temperature_ = t;
  if (t == 0) return;
  // Negative results round down as well: for k = 155, t = 64 gives 77 but t = -64 gives -78.
  const auto f = [t](int k) { return int(std::floor(k * t / 128.0)); };
  const auto byte = [](int v) { return uint8_t(v & 255); };
  if (t > 0) {
    const uint8_t rows[3][3] = {{255, 0, 0},
                                {byte(f(50)), byte(255 - f(50)), 0},
                                {byte(f(77)), byte(f(77)), byte(255 - f(155))}};
    std::copy(&rows[0][0], &rows[0][0] + 9, &matrix_[0][0]);
  } else {
    const uint8_t rows[3][3] = {{byte(255 + f(155)), byte(f(-77)), byte(f(-77))},
                                {0, byte(255 + f(50)), byte(f(-50))},
                                {0, 0, 255}};
    std::copy(&rows[0][0], &rows[0][0] + 9, &matrix_[0][0]);
  }
}

void LImgProExposure::SetExposure(double exposure) {
  exposure_ = exposure;
  for (int i = 0; i < 256; ++i) {
    // Exposure 1 gives i + 0.5 and so returns i; exposure 2 lifts 128 to 192. As i stops at 255,
    // the logarithm is not taken of 0.
    const double v = (1 - std::exp(std::log(1 - i / 256.0) * exposure)) * 256 + 0.5;
    // The inner clamp comes before the conversion because converting a double beyond the range of
    // int is undefined; results that are not finite become 0.
    table_[i] = uint8_t(std::clamp(std::isfinite(v) ? int(std::clamp(v, -1.0, 256.0)) : 0, 0, 255));
  }
}

// The per-pixel processors of the colour effects, all on 32-bit BGRA with alpha kept
// (Opacity's excepted), run through LApplyImageProcess. Values are as the effect
// sources give them after holding them to their ranges; trunc is toward zero.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "llib/graphics/image_pixel_effect.h"

// Towards the sepia tones by amount (0 to 1).
class LImageProcessSepia {
public:
  explicit LImageProcessSepia(double amount) : amount_(amount) {}
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const;

private:
  double amount_;
};

class LImgProNegative {
public:
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
    destination.b = uint8_t(255 - source.b);
    destination.g = uint8_t(255 - source.g);
    destination.r = uint8_t(255 - source.r);
    destination.a = source.a;
  }
};

namespace colour_detail {
struct Levels {
  uint8_t v[256];
};
// Steps of 64: below 64 gives 0, from 192 on 255, between them 96 and 160.
constexpr Levels PosterizeLevels() {
  Levels levels{};
  for (int i = 0; i < 256; ++i) levels.v[i] = i < 64 ? 0 : i >= 192 ? 255 : i < 128 ? 96 : 160;
  return levels;
}
inline constexpr Levels kPosterizeLevels = PosterizeLevels();
}  // namespace colour_detail

// Four levels per channel: 0, 96, 160, 255.
class LImgProPosterize {
public:
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
    const uint8_t* level = colour_detail::kPosterizeLevels.v;
    destination.b = level[source.b];
    destination.g = level[source.g];
    destination.r = level[source.r];
    destination.a = source.a;
  }
};

// Alpha scaled by the percentage; only BGRA images change, and 100 changes nothing.
class LImgProOpacity {
public:
  explicit LImgProOpacity(double percent);
  template <class PF>
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

private:
  double percent_;
  uint8_t alpha_[256];
};

class LImgProSaturation {
public:
  LImgProSaturation() { SetSaturation(0); }
  // -100 (grey) to 100.
  void SetSaturation(int saturation);
  double GetFactor() const { return factor_; }
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const;
  template <class PF>
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

private:
  int saturation_ = 0;
  double factor_ = 1;
  // Every channel of a pixel takes the same rule about the pixel's mean l: row l,
  // column v gives clamp(trunc((v - l) f + l + 0.5), 0, 255).
  std::vector<uint8_t> table_;
};

// The colour matrix of Hue and Temperature: row for the input red, green and blue,
// column for the output red, green and blue; each output (sum >> 8) up to 255.
class LImgProColourMatrix {
public:
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const;
  // The same over a row in place, eight pixels a step where the processor has AVX2.
  void ApplyRow(LPFB8G8R8A8* pixels, int width) const;
  // The plain form of ApplyRow, which the vector one must match byte for byte.
  void ApplyRowPlain(LPFB8G8R8A8* pixels, int width) const;

protected:
  uint8_t matrix_[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
};

class LImgProHue : public LImgProColourMatrix {
public:
  // Degrees, any sign.
  void SetHue(int hue);
  static void OrtsFromAngle(uint8_t& a, uint8_t& b, uint8_t& c, int angle);
  template <class PF>
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

private:
  int hue_ = 0;
};

class LImgProTemperature : public LImgProColourMatrix {
public:
  // -128 (cooler) to 128 (warmer); 0 leaves images as they are.
  void SetTemperature(int temperature);
  template <class PF>
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

private:
  int temperature_ = 0;
};

class LImgProExposure {
public:
  LImgProExposure() { SetExposure(1); }
  // The exponent applied to the darkness 1 - v/256; 1 leaves images as they are.
  void SetExposure(double exposure);
  uint8_t Map(uint8_t v) const { return table_[v]; }
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
    destination.b = table_[source.b];
    destination.g = table_[source.g];
    destination.r = table_[source.r];
    destination.a = source.a;
  }
  template <class PF>
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image) const;

private:
  double exposure_ = 1;
  uint8_t table_[256];
};

// Only the BGRA forms exist; other pixel classes count as unsupported.
template <class PF>
LProcessResult LImgProOpacity::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if constexpr (!std::is_same_v<PF, LPFB8G8R8A8>) {
    return kLProcessCompleted;
  } else {
    if (percent_ == 100) return kLProcessCompleted;
    struct Alpha {
      const uint8_t* table;
      void LPixApplyEffect(const LPFB8G8R8A8& s, LPFB8G8R8A8& d) const {
        d = s;
        d.a = table[s.a];
      }
    };
    return ProcessImagePixelEffect<LPFB8G8R8A8>(Alpha{alpha_}, image, process);
  }
}

template <class PF>
LProcessResult LImgProSaturation::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if constexpr (!std::is_same_v<PF, LPFB8G8R8A8>) return kLProcessFailed;
  else return ProcessImagePixelRows<PF>(*this, image, process);
}

template <class PF>
LProcessResult LImgProHue::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if constexpr (!std::is_same_v<PF, LPFB8G8R8A8>) return kLProcessFailed;
  else return ProcessImagePixelRows<PF>(*this, image, process, true);
}

template <class PF>
LProcessResult LImgProTemperature::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if constexpr (!std::is_same_v<PF, LPFB8G8R8A8>) {
    return kLProcessFailed;
  } else {
    if (temperature_ == 0) {
      process.SetProgress(0);
      process.SetProgress(1);
      return kLProcessCompleted;
    }
    return ProcessImagePixelRows<PF>(*this, image, process);
  }
}

template <class PF>
LProcessResult LImgProExposure::ProcessImage(LProcessInterface& process, LImageBuffer& image) const {
  if constexpr (!std::is_same_v<PF, LPFB8G8R8A8>) return kLProcessFailed;
  else return ProcessImagePixelRows<PF>(*this, image, process);
}

// Per pixel, inline so that the row loops do not call out.
inline void LImageProcessSepia::LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
  const double B = source.b, G = source.g, R = source.r;
  const double b = std::min(255.0, 0.237 * R + 0.394 * G + 0.079 * B);
  const double g = std::min(255.0, 0.24 * R + 0.56 * G + 0.16 * B);
  const double r = std::min(255.0, 0.311 * R + 0.623 * G + 0.156 * B);
  destination.b = uint8_t(int(B + (b - B) * amount_));
  destination.g = uint8_t(int(G + (g - G) * amount_));
  destination.r = uint8_t(int(R + (r - R) * amount_));
  destination.a = source.a;
}

// The largest channel never falls below the mean and the smallest never rises above it, so
// the one clamp covers what each of max', mid' and min' is held to; a grey pixel (all three
// the mean) maps to itself.
inline void LImgProSaturation::LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
  destination.a = source.a;
  const uint8_t* row = &table_[size_t((source.r + source.g + source.b) / 3) * 256];
  destination.r = row[source.r];
  destination.g = row[source.g];
  destination.b = row[source.b];
}

inline void LImgProColourMatrix::LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
  const unsigned R = source.r, G = source.g, B = source.b;
  const auto out = [&](int j) {
    return uint8_t(std::min(255u, (matrix_[0][j] * R + matrix_[1][j] * G + matrix_[2][j] * B) >> 8));
  };
  const uint8_t r = out(0), g = out(1), b = out(2);
  destination.r = r, destination.g = g, destination.b = b, destination.a = source.a;
}

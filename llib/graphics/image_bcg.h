// Brightness, contrast and gamma through lookup tables: a 256-entry table of channel
// values for 8-bit channels and a 65,536-entry table of whole B5G6R5 pixels, each built
// once per set of values and kind, so that pow runs per table entry, not per pixel.
#pragma once

#include <cmath>
#include <cstdint>
#include <memory>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"

// One channel value adjusted: brightness added, contrast about the middle, then gamma.
uint8_t LBCGCalcEffect(uint8_t value, int32_t brightness, double contrastFactor, double gammaExponent);
// The B5G6R5 pixel's three channels, each through LBCGCalcEffect.
uint16_t LBCGCalcEffectRGB(uint16_t pixel, int32_t brightness, double contrastFactor, double gammaExponent);

class LImgProBCG {
public:
  // contrast in percent about normal (0 unchanged, -100 flat grey); gamma 1.0 unchanged.
  LImgProBCG(int32_t brightness, int32_t contrast, double gamma)
      : brightness_(brightness), contrast_(contrast), gamma_(gamma) {}

  // Rebuilds the table of the kind when the kind changed or the values are new.
  void UpdateTables(bool eightBit);
  bool IsIdentity() const { return brightness_ == 0 && contrast_ == 0 && gamma_ == 1.0; }
  bool HasTables() const { return table8_ || table16_; }

  // Blue, green and red through the 8-bit table; alpha copied. Without the kind's table
  // (UpdateTables not called) each pixel is worked out on its own, to the same values.
  void LPixApplyEffect(const LPFB8G8R8A8& source, LPFB8G8R8A8& destination) const {
    if (!table8_) {
      destination.b = LBCGCalcEffect(source.b, brightness_, ContrastFactor(), GammaExponent());
      destination.g = LBCGCalcEffect(source.g, brightness_, ContrastFactor(), GammaExponent());
      destination.r = LBCGCalcEffect(source.r, brightness_, ContrastFactor(), GammaExponent());
      destination.a = source.a;
      return;
    }
    destination.b = table8_[source.b];
    destination.g = table8_[source.g];
    destination.r = table8_[source.r];
    destination.a = source.a;
  }
  void LPixApplyEffect(const LPFB5G6R5& source, LPFB5G6R5& destination) const {
    destination.SetWord(table16_ ? table16_[source.GetWord()]
                                 : LBCGCalcEffectRGB(source.GetWord(), brightness_, ContrastFactor(), GammaExponent()));
  }

  // In place, for BGRA and B5G6R5 buffers (others give 2); nothing is done, and no
  // table built, when the values change nothing.
  LProcessResult ProcessImage(LProcessInterface& process, LImageBuffer& image);

private:
  double ContrastFactor() const { return std::pow((double(contrast_) + 100) / 100, 2); }
  double GammaExponent() const { return 1 / gamma_; }

  int32_t brightness_;
  int32_t contrast_;
  double gamma_;
  bool outOfDate_ = true;
  bool eightBit_ = true;
  std::unique_ptr<uint8_t[]> table8_;
  std::unique_ptr<uint16_t[]> table16_;
};

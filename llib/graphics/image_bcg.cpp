/*
 * Works out the adjustment for one value with floating-point arithmetic, fills a table with the
 * answers and runs the table over an image. ProcessImage must call UpdateTables with the kind that
 * fits the format before it starts on the pixels.
 */
#include "llib/graphics/image_bcg.h"

#include <algorithm>
#include <cmath>

#include "llib/graphics/image_pixel_effect.h"

uint8_t LBCGCalcEffect(uint8_t value, int32_t brightness, double contrastFactor, double gammaExponent) {
  // Added in 64 bits, so a brightness near the int32 limits cannot overflow before the clamp.
  const int64_t b = std::clamp<int64_t>(int64_t(value) + brightness, 0, 255);
  // The middle is 127.5: at factor 4, a value of 150 becomes 22.5 x 4 + 127.5 = 217.5.
  double c = ((double(b) / 255 - 0.5) * contrastFactor + 0.5) * 255;
  if (std::isnan(c)) c = 0;
  c = std::clamp(c, 0.0, 255.0);
  const double g = std::trunc(std::pow(c / 255, gammaExponent) * 255 + 0.5);
  // Written as a negation so that NaN gives 0 too.
  if (!(g >= 0)) return 0;
  return g >= 256 ? 255 : uint8_t(g);
}

uint16_t LBCGCalcEffectRGB(uint16_t pixel, int32_t brightness, double contrastFactor, double gammaExponent) {
  LPFB5G6R5 in;
  in.SetWord(pixel);
  LPFB8G8R8 wide;
  wide.Set(in);
  wide.b = LBCGCalcEffect(wide.b, brightness, contrastFactor, gammaExponent);
  wide.g = LBCGCalcEffect(wide.g, brightness, contrastFactor, gammaExponent);
  wide.r = LBCGCalcEffect(wide.r, brightness, contrastFactor, gammaExponent);
  LPFB5G6R5 out;
  out.Set(wide);
  return out.GetWord();
}

void LImgProBCG::UpdateTables(bool eightBit) {
  // One flag covers both kinds, so going back to the other kind rebuilds its table even with
  // unchanged values.
  if (eightBit == eightBit_ && !outOfDate_ && HasTables()) return;
  eightBit_ = eightBit;
  const double factor = ContrastFactor();
  const double exponent = GammaExponent();
  if (eightBit) {
    if (!table8_) table8_ = std::make_unique<uint8_t[]>(256);
    for (int v = 0; v < 256; ++v) table8_[v] = LBCGCalcEffect(uint8_t(v), brightness_, factor, exponent);
  } else {
    if (!table16_) table16_ = std::make_unique<uint16_t[]>(65536);
    for (int p = 0; p < 65536; ++p) table16_[p] = LBCGCalcEffectRGB(uint16_t(p), brightness_, factor, exponent);
  }
  outOfDate_ = false;
}

LProcessResult LImgProBCG::ProcessImage(LProcessInterface& process, LImageBuffer& image) {
  // Comes before the format test, so unchanged values complete for any format.
  if (IsIdentity()) return kLProcessCompleted;
  const int32_t pf = image.GetPixelFormat();
  if (pf != LPF_B8G8R8A8 && pf != LPF_B5G6R5) return kLProcessFailed;
  UpdateTables(pf != LPF_B5G6R5);
  if (pf == LPF_B5G6R5) return ProcessImagePixelEffect<LPFB5G6R5>(*this, image, process);
  return ProcessImagePixelEffect<LPFB8G8R8A8>(*this, image, process);
}

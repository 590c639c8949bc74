/*
 * Recolours a frame in place from the parameters at its relative position r. The Render methods
 * fetch their values, set up a processor for that one frame and run it over the image; tint builds
 * its own tables instead. Nothing is kept between calls, so the result depends on the image, the
 * record and r.
 */
#include "llib/effects/colour_effect_sources.h"

#include <cmath>

#include "llib/effects/colour_processors.h"
#include "llib/graphics/image_bcg.h"
#include "llib/graphics/image_black_and_white.h"
#include "llib/graphics/image_scanline_iterator.h"

namespace {

// Int parameters round half away from zero, as the editors show them.
int RoundedAt(const LEffectItemT<double>& parameter, double r) {
  return int(std::round(LEffectParameterAt(parameter, r)));
}

template <class P>
bool Run(LProcessInterface& process, LImageBuffer& image, const P& processor) {
  LProcessInterfaceVideoEffect quiet(process);
  LApplyImageProcess(image, processor, quiet);
  return true;
}

}  // namespace

bool LBlackAndWhiteSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  // With the switch off the right side is not evaluated: the frame passes unchanged and still
  // counts as rendered.
  return !record_.GetValue(r) || Run(process, image, LImageProcessBlackAndWhite());
}

bool LSepiaSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  // Its row progress reaches the caller.
  LApplyImageProcess(image, LImageProcessSepia(LEffectParameterAt(record_, r) * 0.01), process);
  return true;
}

bool LNegativeSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  return !record_.GetValue(r) || Run(process, image, LImgProNegative());
}

bool LBCGSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  // The casts drop the fraction instead of rounding it as RoundedAt does, so contrast 30.7 becomes
  // 30; gamma keeps its fraction.
  LImgProBCG bcg(int(LEffectParameterAt(record_.brightness, r)), int(LEffectParameterAt(record_.contrast, r)),
                 LEffectParameterAt(record_.gamma, r));
  LProcessInterfaceVideoEffect quiet(process);
  bcg.ProcessImage(quiet, image);
  return true;
}

bool LSaturationSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  LImgProSaturation saturation;
  saturation.SetSaturation(RoundedAt(record_, r));
  return Run(process, image, saturation);
}

bool LHueSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  LImgProHue hue;
  hue.SetHue(RoundedAt(record_, r));
  return Run(process, image, hue);
}

bool LHueCycleSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  if (!record_.GetValue(r)) return true;
  LImgProHue hue;
  // Position 0.5 gives 180 degrees. Position 1 gives 360, which SetHue folds back to 0, so the
  // cycle ends on the hue it began with.
  hue.SetHue(int(std::clamp(r, 0.0, 1.0) * 360));
  return Run(process, image, hue);
}

bool LTemperatureSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  LImgProTemperature temperature;
  temperature.SetTemperature(RoundedAt(record_, r));
  return Run(process, image, temperature);
}

bool LExposureSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  LImgProExposure exposure;
  // The parameter is an exponent: 0 gives the factor 1, 1 gives 10 and -1 gives 0.1.
  exposure.SetExposure(std::pow(10.0, LEffectParameterAt(record_, r)));
  return Run(process, image, exposure);
}

LTintTables::LTintTables(double red, double green, double blue, double intensity) {
  const double d = intensity / 100;
  const auto fill = [d](uint8_t* table, double colour) {
    // Both parts are cut to whole numbers. With colour 100 and intensity 50 the share is 50, and a
    // value of 200 becomes 100 + 50 = 150. For intensities from 0 to 100 the sum stays within 255,
    // so the mask changes nothing there.
    const int share = int(uint8_t(int(colour)) * d);
    for (int v = 0; v < 256; ++v) table[v] = uint8_t((int(v * (1 - d)) + share) & 255);
  };
  fill(r_, red);
  fill(g_, green);
  fill(b_, blue);
}

void LTintTables::Apply(LImageBuffer& image) const {
  // Images in another pixel format are left as they are; in this one alpha is kept.
  if (image.GetPixelFormat() != LPF_B8G8R8A8) return;
  const int32_t w = image.GetWidth();
  for (LImageScanlineIterator row(image); row; ++row) {
    LPFB8G8R8A8* p = reinterpret_cast<LPFB8G8R8A8*>(row.Get());
    for (int32_t x = 0; x < w; ++x) p[x].b = b_[p[x].b], p[x].g = g_[p[x].g], p[x].r = r_[p[x].r];
  }
}

bool LTintSource::Render(LProcessInterface&, LImageBuffer& image, double r) {
  LTintTables(LEffectParameterAt(record_.red, r), LEffectParameterAt(record_.green, r),
              LEffectParameterAt(record_.blue, r), LEffectParameterAt(record_.intensity, r))
      .Apply(image);
  return true;
}

bool LOpacitySource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  LProcessInterfaceVideoEffect quiet(process);
  // Completion decides the result here, so a run that ends in another way makes the frame fail.
  return LApplyImageProcess(image, LImgProOpacity(LEffectParameterAt(record_, r)), quiet) ==
         kLProcessCompleted;
}

bool LPosterizeSource::Render(LProcessInterface& process, LImageBuffer& image, double r) {
  return !record_.GetValue(r) || Run(process, image, LImgProPosterize());
}

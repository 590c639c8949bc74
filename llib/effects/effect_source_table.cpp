// The one table from effect type to the source that renders it. Types without a row
// (sound effects, the retired types, effects whose sources are not here) make none.
#include "llib/effects/colour_effect_sources.h"
#include "llib/effects/geometry_effect_sources.h"
#include "llib/effects/levels_curves.h"
#include "llib/effects/motion_blur_source.h"

namespace {

template <class Source, class Record>
std::optional<LVideoSource> Open(const LVideoSource& input, const LEffectItem& item, const LVideoFormat&) {
  const Record* record = dynamic_cast<const Record*>(&item);
  if (!record) return std::nullopt;
  return LVideoSource(new Source(input, *record));
}

template <class Source, class Record>
std::optional<LVideoSource> OpenSized(const LVideoSource& input, const LEffectItem& item, const LVideoFormat& format) {
  const Record* record = dynamic_cast<const Record*>(&item);
  if (!record) return std::nullopt;
  return LVideoSource(new Source(input, *record, format));
}

constexpr LEffectSourceRow kRows[] = {
  {1, Open<LBlackAndWhiteSource, LEffectBlackAndWhite>},
  {2, Open<LSepiaSource, LEffectSepia>},
  {3, Open<LNegativeSource, LEffectNegative>},
  {6, Open<LBCGSource, LEffectBCG>},
  {8, Open<LPosterizeSource, LEffectPosterize>},
  {14, Open<LHueCycleSource, LEffectHueCycle>},
  {17, Open<LCropZoomSource, LEffectCrop>},
  {24, Open<LSaturationSource, LEffectSaturation>},
  {25, Open<LHueSource, LEffectHue>},
  {26, Open<LTemperatureSource, LEffectTemperature>},
  {28, Open<LOpacitySource, LEffectOpacity>},
  {29, Open<LAutoLevelsSource, LEffectAutoLevels>},
  {30, OpenSized<LMotionSource, LEffectMotion>},
  {32, Open<LTintSource, LEffectTint>},
  {33, OpenSized<LRotateSource, LEffectRotate>},
  {34, OpenSized<LScaleSource, LEffectScale>},
  {35, OpenSized<LPositionSource, LEffectPosition>},
  {36, Open<LMirrorSource, LEffectMirror>},
  {42, Open<LCurvesSource, LEffectCurves>},
  {43, Open<LExposureSource, LEffectExposure>},
  {44, OpenSized<LMotionBlurSource, LEffectMotionBlur>},
  {46, Open<LCropZoomSource, LEffectZoom>},
};

}  // namespace

LEffectSourceTable LEffectSourceTableDefault() { return kRows; }

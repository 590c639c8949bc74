// The one table from effect type to the source that renders it. Types without a row
// (sound effects, the retired types, effects whose sources are not here) make none.
#include "llib/effects/colour_effect_sources.h"
#include "llib/effects/geometry_effect_sources.h"
#include "llib/effects/levels_curves.h"
#include "llib/effects/motion_blur_source.h"
#include "llib/effects/stylise_effect_sources.h"

namespace {

// Makes the opener for a source that needs just its input and its record. The output format is
// accepted and ignored so that each opener has the one signature a table row can hold.
template <class Source, class Record>
std::optional<LVideoSource> Open(const LVideoSource& input, const LEffectItem& item, const LVideoFormat&) {
  const Record* record = dynamic_cast<const Record*>(&item);
  // The row is picked by type number, so the cast checks that the item really is of the matching
  // class. An empty result makes the chain leave the effect out and go on with the picture it had.
  if (!record) return std::nullopt;
  return LVideoSource(new Source(input, *record));
}

// As Open, but passes the output format on, for sources whose constructor takes it, such as
// motion, rotate, scale and position.
template <class Source, class Record>
std::optional<LVideoSource> OpenSized(const LVideoSource& input, const LEffectItem& item, const LVideoFormat& format) {
  const Record* record = dynamic_cast<const Record*>(&item);
  if (!record) return std::nullopt;
  return LVideoSource(new Source(input, *record, format));
}

// Green screen's switch is a constant: off, the item makes no source.
std::optional<LVideoSource> OpenChromaKey(const LVideoSource& input, const LEffectItem& item, const LVideoFormat&) {
  const auto* record = dynamic_cast<const LEffectChromaKey*>(&item);
  // The record is tested before its switch is read, as a failed cast gives null.
  if (!record || !record->enabled.GetConstant()) return std::nullopt;
  return LVideoSource(new LChromaKeySource(input, *record));
}

// Rows are looked up by a linear search on the type, so their order is free, but a type may appear
// once: a second row for it would never be reached. Two types may share a source, as 17 and 46 do
// with LCropZoomSource. A new row must pair the source with the record class that LEffectCreate
// makes for that type, or its cast fails and the effect is skipped.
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
  {50, Open<LGlowSource, LEffectGlow>},
  {45, Open<LShadowSource, LEffectShadow>},
  {49, Open<LDiffuseSource, LEffectDiffuse>},
  {37, Open<LTwoToneSource, LEffectTwoTone>},
  {4, Open<LOldFilmSource, LEffectOldFilm>},
  {10, Open<LWavesSource, LEffectWaves>},
  {11, Open<LRippleSource, LEffectRipple>},
  {9, Open<LOilPaintingSource, LEffectOilPainting>},
  {41, Open<LCartoonSource, LEffectCartoon>},
  {15, Open<LPixelateSource, LEffectPixelate>},
  {47, Open<LFisheyeSource, LEffectFisheye>},
  {7, Open<LEdgeDetectionSource, LEffectEdgeDetection>},
  {39, Open<LVignetteSource, LEffectVignette>},
  {16, Open<LSmoothnessSource, LEffectSmoothness>},
  {38, Open<LBorderSource, LEffectBorder>},
  {5, Open<LNoiseSource, LEffectNoise>},
  {40, Open<LTilesSource, LEffectTiles>},
  {31, OpenChromaKey},
};

}  // namespace

// The array has static storage, so the result stays usable even where it merely refers to the
// rows.
LEffectSourceTable LEffectSourceTableDefault() { return kRows; }

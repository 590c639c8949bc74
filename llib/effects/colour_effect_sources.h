// The sources of the colour effects: each reads a frame, takes its parameters at the
// frame's relative position (held to their ranges) and recolours the frame in place.
#pragma once

#include "llib/effects/colour_effect_records.h"
#include "llib/effects/effect_video_source.h"
#include "llib/effects/one_parameter_effect_records.h"

// The frame step the colour sources share; Render recolours the frame at position r.
template <class Record>
class LColourEffectSource : public LEffectVideoProcessSourceBase {
public:
  LColourEffectSource(const LVideoSource& input, const Record& record)
      : LEffectVideoProcessSourceBase(input), record_(record) {}

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    if (Error() || process.IsToStop()) return false;
    if (!input.ReadFrame(process, frame, timeout)) return false;
    position = frame.position;
    // A decoder's picture is not ours to change.
    frame.MakeWritable();
    return Render(process, frame.image, GetPositionPercents(frame.position));
  }

protected:
  virtual bool Render(LProcessInterface& process, LImageBuffer& image, double r) = 0;
  Record record_;
};

#define QM_COLOUR_SOURCE(Name, Record)                                              \
  class Name : public LColourEffectSource<Record> {                                 \
  public:                                                                           \
    using LColourEffectSource<Record>::LColourEffectSource;                         \
                                                                                    \
  protected:                                                                        \
    bool Render(LProcessInterface& process, LImageBuffer& image, double r) override; \
  }

QM_COLOUR_SOURCE(LBlackAndWhiteSource, LEffectBlackAndWhite);
QM_COLOUR_SOURCE(LSepiaSource, LEffectSepia);
QM_COLOUR_SOURCE(LNegativeSource, LEffectNegative);
QM_COLOUR_SOURCE(LBCGSource, LEffectBCG);
QM_COLOUR_SOURCE(LSaturationSource, LEffectSaturation);
QM_COLOUR_SOURCE(LHueSource, LEffectHue);
QM_COLOUR_SOURCE(LHueCycleSource, LEffectHueCycle);
QM_COLOUR_SOURCE(LTemperatureSource, LEffectTemperature);
QM_COLOUR_SOURCE(LExposureSource, LEffectExposure);
QM_COLOUR_SOURCE(LTintSource, LEffectTint);
QM_COLOUR_SOURCE(LOpacitySource, LEffectOpacity);
QM_COLOUR_SOURCE(LPosterizeSource, LEffectPosterize);

#undef QM_COLOUR_SOURCE

// Tint: each channel scaled by 1 - intensity/100 plus its colour's share, modulo 256.
class LTintTables {
public:
  LTintTables(double red, double green, double blue, double intensity);
  void Apply(LImageBuffer& image) const;

private:
  uint8_t b_[256], g_[256], r_[256];
};

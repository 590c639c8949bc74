// The effect pipeline of a clip: LEffectVideoSourceBase turns an effect chain into one
// source per enabled video effect, each reading the one before in chain order, over the
// input converted to 32-bit BGRA. A mask item restricts every later effect, up to the
// next mask item, to its polygon (LMaskSource). Every per-effect source derives from
// LEffectVideoProcessSourceBase, which gives it BGRA frames and the relative position
// at which its keyframed parameters are taken.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "llib/effects/effect_chain.h"
#include "llib/effects/effect_item_t.h"
#include "llib/gen/process_interface.h"
#include "llib/media/video_source.h"

// Passes stop requests and waits to the caller's interface, but keeps the row progress
// of image filters out of the caller's display.
class LProcessInterfaceVideoEffect : public LProcessInterface {
public:
  explicit LProcessInterfaceVideoEffect(LProcessInterface& caller) : caller_(caller) {}
  bool IsToStop() override { return caller_.IsToStop(); }
  int ProcessWait(unsigned ms) override { return caller_.ProcessWait(ms); }
  int ProcessWaitSignal(const LSignalObjectRef& object, unsigned ms) override {
    return caller_.ProcessWaitSignal(object, ms);
  }
  int ProcessWaitSignalObjectGroup(LSignalObjectGroup& group, unsigned ms) override {
    return caller_.ProcessWaitSignalObjectGroup(group, ms);
  }
  void SetStatus(const char*, int) override {}
  void SetProgress(double) override {}
  void SetProgressIndeterminateOn() override {}
  void SetProgressIndeterminateOff() override {}

private:
  LProcessInterface& caller_;
};

// p / (length - 1000 / rate): 0 at the first frame, 1 at the last that starts before the
// end; 0 when the length is not more than one frame or there is no frame rate.
double LEffectRelativePosition(int framePosition, int lengthMs, double frameRate);

class LEffectVideoProcessSourceBase : public LVideoProcessSourceBase {
public:
  explicit LEffectVideoProcessSourceBase(const LVideoSource& source);

  double GetPositionPercents(int framePosition) const;
};

// A parameter at relative position r, held to its range; a value that is not a number
// acts as the parameter's neutral.
double LEffectParameterAt(const LEffectItemT<double>& parameter, double r);

// One row per effect type that renders: its source over the input, or none when the
// item does not make one (a record of another class, a switch that is off).
struct LEffectSourceRow {
  int type;
  std::optional<LVideoSource> (*open)(const LVideoSource& input, const LEffectItem& item,
                                      const LVideoFormat& format);
};
using LEffectSourceTable = std::span<const LEffectSourceRow>;
// The table of every effect source there is.
LEffectSourceTable LEffectSourceTableDefault();

class LEffectVideoSourceBase : public LVideoSourceBase {
public:
  // The pipeline over the input for the chain, its output BGRA at the size of the format;
  // with threaded each effect reads its input through a read-ahead of 5 frames. Error 2
  // when the input is in error.
  LEffectVideoSourceBase(const LVideoSource& input, const LEffectChain& chain,
                         const LVideoFormat& output, bool threaded,
                         LEffectSourceTable table = LEffectSourceTableDefault());

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override;
  bool ControlMessage(int id, void* data) override { return end_.ControlMessage(id, data); }

  // The last stage of the pipeline.
  const LVideoSource& GetPipelineEnd() const { return end_; }
  // The types of the enabled items that make no source, each once in chain order: they
  // are left out as if disabled.
  const std::vector<int>& GetSkippedTypes() const { return skipped_; }

private:
  bool Init(bool threaded, LEffectSourceTable table);

  LVideoSource end_;
  LEffectChain chain_;
  std::vector<int> skipped_;
};

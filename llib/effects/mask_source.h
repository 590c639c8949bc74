// Restricting an effect to a polygon: LMaskSource reads the unmasked frame, lets the
// wrapped effect process a copy of it (the effect reads it from the proxy source),
// paints the polygon into an opaque mask image and lays the processed copy over the
// frame inside the polygon only; feathering blurs the mask's edge first.
#pragma once

#include "llib/effects/mask_effect_record.h"
#include "llib/effects/smooth_sharpen.h"
#include "llib/graphics/image_buffer.h"
#include "llib/media/video_source.h"

// 0 lays the processed copy over the frame by its alpha; 1 replaces the frame's pixels
// inside the polygon (the wrapped effect is Opacity).
enum LMaskSourceBlendMode : int { kLMaskBlendOver = 0, kLMaskBlendReplace = 1 };

// Hands out the one frame the mask source stored, as often as it is read.
class LMaskEffectProxySource : public LVideoSourceBase {
public:
  LMaskEffectProxySource(const LVideoFormat& videoFormat, int lengthMs);

  void StoreFrame(const LVideoFrame& frame) { stored_.CopyFrom(frame); }
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }

private:
  LVideoFrame stored_;
};

class LMaskSource : public LVideoSourceBase {
public:
  LMaskSource(const LVideoSource& input, const LEffectMask& mask, LMaskSourceBlendMode mode);

  // The wrapped effect is built over this.
  const LVideoSource& GetEffectProxySource() const { return proxyHandle_; }
  void SetEffectSource(const LVideoSource& effect) { effect_ = effect; }

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override { return input_.Seek(target); }
  bool IsEnd() override { return input_.IsEnd(); }
  bool ControlMessage(int id, void* data) override { return input_.ControlMessage(id, data); }
  bool Error() const override { return errorCode != 0 || input_.Error(); }

  const LVideoSource& GetInput() const { return input_; }
  const LVideoSource& GetEffectSource() const { return effect_; }
  const LEffectMask& GetMask() const { return mask_; }
  LMaskSourceBlendMode GetBlendMode() const { return mode_; }

private:
  bool PaintMask(int width, int height, double r);
  bool Combine(LProcessInterface& process, LVideoFrame& frame, LVideoFrame& processed);

  LVideoSource input_;
  LMaskEffectProxySource* proxy_;
  LVideoSource proxyHandle_;
  LVideoSource effect_;
  LEffectMask mask_;
  LMaskSourceBlendMode mode_;
  LImageBuffer maskImage_;
  LImageBuffer featherImage_;
  LImgProSS feather_;
};

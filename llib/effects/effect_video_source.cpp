/*
 * Turns an effect chain into a line of video sources, each reading from the one before, and serves
 * frames from the last. Init walks the items in order and moves end_ forward for each effect it
 * could open; reading, seeking and the end test then go to end_. The helpers above it give effects
 * their relative position and their parameter values.
 */
#include "llib/effects/effect_video_source.h"

#include <algorithm>
#include <cmath>

#include "llib/effects/mask_source.h"
#include "llib/media/pixel_format_converter_video.h"
#include "llib/media/thread_video_source.h"

namespace {
constexpr int kEffectMask = 48;
constexpr int kEffectOpacity = 28;
constexpr unsigned long kReadAheadFrames = 5;
}  // namespace

double LEffectRelativePosition(int framePosition, int lengthMs, double frameRate) {
  if (!(frameRate > 0)) return 0;
  // The last frame starts one frame time before the end, so it is the one that lands on 1: 10000
  // ms at 25 fps gives 10000 - 40 = 9960.
  const double span = lengthMs - 1000.0 / frameRate;
  // Written as a negation so that NaN is caught too, along with a clip of one frame or less.
  if (!(span > 0)) return 0;
  return framePosition / span;
}

double LEffectParameterAt(const LEffectItemT<double>& parameter, double r) {
  const double v = parameter.GetValue(r);
  // Tested before the clamp, which would let NaN through.
  if (!std::isfinite(v)) return parameter.GetNeutral();
  return std::clamp(v, parameter.GetMinimum(), parameter.GetMaximum());
}

LEffectVideoProcessSourceBase::LEffectVideoProcessSourceBase(const LVideoSource& source)
    : LVideoProcessSourceBase(source) {
  input = LQMConvertPixelFormat::OpenSource(input, LPF_B8G8R8A8);
  if (source.Error() || input.Error()) {
    SetError(2);
    return;
  }
  format = input.GetFormat();
  length = input.GetLength();
}

double LEffectVideoProcessSourceBase::GetPositionPercents(int framePosition) const {
  return LEffectRelativePosition(framePosition, input.GetLength(), format.frameRate);
}

LEffectVideoSourceBase::LEffectVideoSourceBase(const LVideoSource& input, const LEffectChain& chain,
                                               const LVideoFormat& output, bool threaded,
                                               LEffectSourceTable table)
    : end_(input), chain_(chain) {
  if (input.Error()) {
    SetError(2);
    return;
  }
  LImageFormat image(LPF_B8G8R8A8, output.imageFormat.width, output.imageFormat.height,
                     output.imageFormat.bottomUp);
  // Size and aspect come from the output, but frame rate and length from the input, as the effects
  // do not change timing.
  format = LVideoFormat(image, input.GetFormat().frameRate, output.aspectRatio);
  length = input.GetLength();
  if (!Init(threaded, table)) SetError(2);
}

bool LEffectVideoSourceBase::Init(bool threaded, LEffectSourceTable table) {
  end_ = LQMConvertPixelFormat::OpenSource(end_, LPF_B8G8R8A8);
  const LEffectMask* pending = nullptr;
  for (const LEffectItem& item : chain_.effects) {
    const int type = item.GetType();
    if (type == kEffectMask) {
      // A mask covers each effect after it until the next mask item; a disabled one ends the
      // earlier mask's reach.
      pending = item.IsEnabled() ? dynamic_cast<const LEffectMask*>(&item) : nullptr;
      continue;
    }
    if (!item.IsEnabled()) continue;
    const auto row = std::find_if(table.begin(), table.end(),
                                  [type](const LEffectSourceRow& r) { return r.type == type; });
    // The read-ahead sits in front of whatever the effect or its mask reads; the proxy
    // must see only the frame the mask stores into it.
    const LVideoSource in = threaded ? LThreadVideoSource::OpenSource(end_, kReadAheadFrames) : end_;
    LMaskSource* mask = nullptr;
    LVideoSource maskHandle;
    if (pending && row != table.end()) {
      mask = new LMaskSource(in, *pending,
                             type == kEffectOpacity ? kLMaskBlendReplace : kLMaskBlendOver);
      maskHandle = LVideoSource(mask);
    }
    std::optional<LVideoSource> effect;
    // With a mask, the effect reads the proxy, so it must be opened before it can be given to the
    // mask below.
    if (row != table.end()) effect = row->open(mask ? mask->GetEffectProxySource() : in, item, format);
    if (!effect) {
      // Left out as if disabled: an error stage here would fail every later frame.
      if (std::find(skipped_.begin(), skipped_.end(), type) == skipped_.end())
        skipped_.push_back(type);
      // end_ has not been moved yet, so the next effect reads what this one would have read.
      continue;
    }
    if (mask) {
      mask->SetEffectSource(*effect);
      // The mask becomes the end of the line, since it blends the effect's result with the
      // unmasked picture.
      end_ = maskHandle;
    } else {
      end_ = *effect;
    }
  }
  return true;
}

bool LEffectVideoSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (Error()) return false;
  // A stop request counts as failure even when a frame was read, and position then keeps its old
  // value.
  if (!end_.ReadFrame(process, frame, timeout) || process.IsToStop()) return false;
  position = frame.position;
  return true;
}

bool LEffectVideoSourceBase::Seek(int target) { return !Error() && end_.Seek(target); }

bool LEffectVideoSourceBase::IsEnd() { return Error() || end_.IsEnd(); }

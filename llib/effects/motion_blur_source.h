// The motion-blur effect: each frame mixed with a short history of earlier frames,
// the oldest at the heaviest weight, then with itself again. A frame is kept on every
// second read, at most 20 of them, reaching back at most the item's length (ms). A seek
// reads the frames before its target into the history, so that a jump (a still preview)
// shows the frame as reading from the start does.
#pragma once

#include "llib/effects/effect_video_source.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/media/video_frame.h"

class LMotionBlurSource : public LEffectVideoProcessSourceBase {
public:
  static constexpr int kMaxHistory = 20;

  LMotionBlurSource(const LVideoSource& source, const LEffectMotionBlur& item, const LVideoFormat& output);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  // Empties the history, then fills it from the frames before the target.
  bool Seek(int target) override;

  // Mixes the earlier image into the destination in place: per pixel k = a / 255 x w
  // with the earlier pixel's alpha a, each colour trunc(e x k) + trunc(d x (1 - k)),
  // the alpha the earlier one's. False, the destination untouched, unless both are
  // BGRA of one size.
  static bool BlendImages(LImageBuffer& destination, const LImageBuffer& earlier, float weight);

  // The kept frames, oldest first.
  const LVideoFrameListable* GetHistory() const { return history_.Get(); }
  int GetHistorySize() const { return count_; }

private:
  int LengthAt(int at) const;
  static bool IsBlendable(const LImageBuffer& f);
  void ClearHistory();
  // The frames before the target read into the history as reading them in turn would
  // leave it, from as far back as it reaches; stops at the first that fails.
  void RunUpTo(int target);
  // The frame just read kept by the every-second-read rule; its position becomes current.
  bool Keep(int lengthMs);
  // The output from F and the history, in one pass over each row.
  void Render(LImageBuffer& output, const LImageBuffer& f) const;
  // F appended as the newest node, the oldest reused where the rule allows. False when
  // a node could not be had; the history is then as it was.
  bool Store(int lengthMs);

  LEffectMotionBlur item_;
  LPtr<LVideoFrameListable> history_;
  LVideoFrameListable* newest_ = nullptr;
  int count_ = 0;
  int storeCounter_ = 0;
  LVideoFrame read_;
};

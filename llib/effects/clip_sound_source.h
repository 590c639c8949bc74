// LClipSoundSourceBase: the sound of one clip on a track: its decoded WAVE file (at the
// given rate and channels, no conversion), the chain's sound effects, cut to in..out,
// then the fade points, the left and right volume and the mute. Gains are Q24; the fade
// moves linearly in gain from point to point, from 0 dB at the source's first frame
// towards the first point, and holds the last point's level after it. A fade from or to
// silence moves linearly in dB instead, from -100 dB at the silent point, as sox's
// logarithmic fade does: a linear gain would rise from silence to -48 dB within the
// first 10 ms of a 1 s fade, which is heard as the fade's start.
#pragma once

#include <cstdint>

#include "llib/effects/effect_chain.h"
#include "llib/gen/owning_list.h"
#include "llib/media/sound_source.h"

class LClipSoundSourceBase : public LSoundSourceBase {
public:
  // in and out in ms of the source. A file that cannot be read, or whose channels are
  // not the given ones, gives length 0 or less and silence.
  LClipSoundSourceBase(int sampleRate, unsigned char channels, const char* path, int in, int out,
                       const LEffectChain& chain);

  void Read(int* buffer, int frames) override;
  void Seek(int64_t frame) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return length_; }
  bool ControlMessage(int id, void* data) override { return input_.ControlMessage(id, data); }

protected:
  // Changed between reads, never within one.
  void SetGains(int32_t left, int32_t right) {
    leftGain_ = left;
    rightGain_ = right;
  }
  void SetMute(bool mute) { mute_ = mute; }

private:
  void ProcessVolume(int* buffer, int frames);
  // The segment from the point passed (null: 0 dB at frame 0) to next_, with the current
  // gain at input frame `at` for a segment in dB.
  void BeginSegment(const LSoundClipFadePoint* passed, int64_t at);
  int32_t NextLogGain();
  int32_t GainOf(const LSoundClipFadePoint& point) const { return point.GetDB().GetLin(); }
  int64_t FrameOf(const LSoundClipFadePoint& point) const { return point.position.GetSamples(GetSampleRate()); }

  int64_t start_ = 0;
  int64_t length_ = 0;
  int64_t position_ = 0;
  LSoundSource input_;
  LList<LSoundClipFadePoint> fades_;
  const LSoundClipFadePoint* next_ = nullptr;
  int64_t framesLeft_ = 0;
  int32_t fadeGain_ = kLGainUnity;
  int32_t targetGain_ = kLGainUnity;
  // A segment in dB: the gain of the next frame as a factor, the factor a frame, and
  // the frame of a silent start, which itself stays silent (-1 for none).
  bool logSegment_ = false;
  double logGain_ = 1;
  double logStep_ = 1;
  int64_t silentFrame_ = -1;
  int64_t logFrame_ = 0;
  int32_t leftGain_ = kLGainUnity;
  int32_t rightGain_ = kLGainUnity;
  bool mute_ = false;
};

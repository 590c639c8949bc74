/*
 * Plays one clip: the constructor opens the file, adds the effects and works out the cut, Read
 * fetches samples, and ProcessVolume applies fades, volumes and mute to them in place. Positions
 * given by callers count from the in point, while fade points count from the start of the source,
 * so start_ is added wherever the two meet. Seek works out the fade state from scratch, and
 * ProcessVolume carries it on from read to read, so a jump has to go through Seek.
 */
#include "llib/effects/clip_sound_source.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "llib/effects/apply_sound_effects.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/wave_file.h"

LClipSoundSourceBase::LClipSoundSourceBase(int sampleRate, unsigned char channels, const char* path, int in,
                                           int out, const LEffectChain& chain)
    : LSoundSourceBase(sampleRate, channels, kLSoundMaxSampleMix),
      leftGain_(chain.GetVolumeLeft().GetLin()),
      rightGain_(chain.GetVolumeRight().GetLin()),
      mute_(chain.IsMute()) {
  LSoundSource file = LWaveFile::OpenSource(path ? path : "");
  // A file of other channels would be read past the caller's buffer.
  if (file.GetChannels() != GetChannels()) file = LSoundSource(kLSoundErrorBadFormat);
  input_ = LApplySoundEffects(file, chain, in, out);
  start_ = LSoundTime(in).GetSamples(sampleRate);
  // At 1000 frames a second, 500 to 2500 ms of a 3000 frame file gives 2000. A file of 300 frames
  // gives -200, which Read treats as already ended.
  length_ = std::min(input_.GetEndSample(), LSoundTime(out).GetSamples(sampleRate)) - start_;
  LListAppendCopy(fades_, chain.fadePoints);
  // Must come last, as it uses start_, input_ and fades_. From here on next_ points into fades_,
  // so that list must not change.
  Seek(0);
}

namespace {

constexpr double kLogFadeFloorDB = -100;

bool IsSilent(const LSoundClipFadePoint* point) { return point && point->GetDB().GetLin() == 0; }

// Silence has no finite level in dB, so the floor stands in for it. No point means the 0 dB start
// of the source.
double LogFadeDB(const LSoundClipFadePoint* point) {
  if (!point) return 0;
  return IsSilent(point) ? kLogFadeFloorDB : double(point->GetDB().GetDB());
}

// Limited before the cast, because converting a double too large for int32_t is undefined.
int32_t Q24(double gain) { return int32_t(std::min(gain * kLGainUnity + 0.5, double(INT32_MAX))); }

}  // namespace

void LClipSoundSourceBase::Seek(int64_t frame) {
  const int64_t at = start_ + frame;
  input_.SeekSample(at);
  position_ = frame;
  int32_t gain = kLGainUnity;
  int64_t passed = 0;
  const LSoundClipFadePoint* passedPoint = nullptr;
  next_ = nullptr;
  logSegment_ = false;
  // Relies on the points being in order of position: it stops at the first one after the target
  // frame. A point exactly on that frame counts as passed.
  for (const LSoundClipFadePoint& point : fades_) {
    const int64_t pointFrame = FrameOf(point);
    if (pointFrame <= at) {
      gain = GainOf(point);
      passed = pointFrame;
      passedPoint = &point;
      continue;
    }
    next_ = &point;
    targetGain_ = GainOf(point);
    framesLeft_ = pointFrame - at;
    // From unity at frame 0 to half of unity at frame 1000, frame 500 gets three quarters of
    // unity.
    fadeGain_ = int32_t(gain + double(targetGain_ - gain) * double(at - passed) / double(pointFrame - passed));
    BeginSegment(passedPoint, at);
    return;
  }
  fadeGain_ = targetGain_ = gain;
  framesLeft_ = 0;
}

void LClipSoundSourceBase::BeginSegment(const LSoundClipFadePoint* passed, int64_t at) {
  // Only a segment with exactly one silent end moves in dB; between two silent points the linear
  // way simply stays at 0.
  logSegment_ = next_ && IsSilent(passed) != IsSilent(next_);
  if (!logSegment_) return;
  const int64_t from = passed ? FrameOf(*passed) : 0, to = FrameOf(*next_);
  // Two points on one frame leave no length to divide by.
  if (to <= from) {
    logSegment_ = false;
    return;
  }
  const double fromDB = LogFadeDB(passed), toDB = LogFadeDB(next_);
  const double perFrame = (toDB - fromDB) / double(to - from);
  // From silence to 0 dB over 1000 frames is 0.1 dB a frame, so frame 500 is at -50 dB, a factor
  // of about 0.00316.
  logGain_ = std::pow(10.0, (fromDB + perFrame * double(at - from)) / 20);
  logStep_ = std::pow(10.0, perFrame / 20);
  silentFrame_ = IsSilent(passed) ? from : -1;
  logFrame_ = at;
}

int32_t LClipSoundSourceBase::NextLogGain() {
  const int32_t gain = logFrame_ == silentFrame_ ? 0 : Q24(logGain_);
  logGain_ *= logStep_;
  ++logFrame_;
  return gain;
}

void LClipSoundSourceBase::Read(int* buffer, int frames) {
  const int channels = GetChannels();
  if (frames <= 0) return;
  if (position_ >= length_) {
    std::memset(buffer, 0, sizeof(int) * size_t(frames) * channels);
    position_ += frames;
    return;
  }
  const int64_t available = std::max<int64_t>(0, input_.GetEndSample() - input_.GetPositionSample());
  const int n = int(std::min<int64_t>({frames, length_ - position_, available}));
  input_.Get()->Read(buffer, n);
  std::memset(buffer + size_t(n) * channels, 0, sizeof(int) * size_t(frames - n) * channels);
  // Before position_ moves on, since the fade distances are counted from the first frame of this
  // buffer.
  ProcessVolume(buffer, n);
  position_ += n;
}

void LClipSoundSourceBase::ProcessVolume(int* buffer, int frames) {
  const int channels = GetChannels();
  if (mute_) {
    std::memset(buffer, 0, sizeof(int) * size_t(frames) * channels);
    return;
  }
  // Mono takes the mean of both sides' gains.
  const int32_t monoGain = leftGain_ / 2 + rightGain_ / 2;
  // At unity with no fade ahead every product gives the sample back: nothing to do.
  const bool sidesUnity = channels == 1 ? monoGain == kLGainUnity
                          : channels == 2 ? leftGain_ == kLGainUnity && rightGain_ == kLGainUnity
                                          : true;
  if (!next_ && fadeGain_ == kLGainUnity && (framesLeft_ <= 0 || targetGain_ == fadeGain_) && sidesUnity) {
    framesLeft_ -= frames;
    return;
  }
  int done = 0;
  while (done < frames) {
    int chunk = frames - done;
    int32_t step = 0;
    // A loop, because several points can lie on the same frame.
    while (framesLeft_ <= 0 && next_) {
      const LSoundClipFadePoint* passed = next_;
      next_ = llist_detail::ItemOf<LSoundClipFadePoint>(passed->next);
      // A segment in dB ends on its point's gain.
      if (logSegment_) fadeGain_ = targetGain_;
      logSegment_ = false;
      if (!next_) {
        framesLeft_ = INT32_MAX;
      } else {
        targetGain_ = GainOf(*next_);
        framesLeft_ = FrameOf(*next_) - (start_ + position_ + done);
        if (framesLeft_ < 0) framesLeft_ = FrameOf(*next_) - FrameOf(*passed);
        BeginSegment(passed, start_ + position_ + done);
      }
    }
    if (framesLeft_ > 0) {
      // The chunk ends at the next point, so one step or one dB segment holds for all of it.
      chunk = int(std::min<int64_t>(chunk, framesLeft_));
      // Worked out anew from what remains, so later chunks make up for rounding. From 0 to 1000 in
      // 300 frames, read by hundreds, the steps are 3, 3 and 4. The difference is taken in 64 bits
      // because two int32_t gains can be too far apart for 32.
      step = int32_t((int64_t(targetGain_) - fadeGain_) / framesLeft_);
    }
    int* s = buffer + size_t(done) * channels;
    const bool log = logSegment_ && next_;
    // Each call moves the fade on by one frame, so it is called once a frame and its gain shared
    // by all channels.
    auto next = [&] {
      if (log) return NextLogGain();
      const int32_t gain = fadeGain_;
      fadeGain_ += step;
      return gain;
    };
    if (channels == 1) {
      for (int i = 0; i < chunk; ++i) s[i] = LQ24Product(LQ24Product(s[i], next()), monoGain);
    } else {
      for (int i = 0; i < chunk; ++i, s += channels) {
        const int32_t gain = next();
        for (int c = 0; c < channels; ++c) s[c] = LQ24Product(s[c], gain);
        // With more than two channels only the fade applies, not the side volumes.
        if (channels == 2) {
          s[0] = LQ24Product(s[0], leftGain_);
          s[1] = LQ24Product(s[1], rightGain_);
        }
      }
    }
    framesLeft_ -= chunk;
    done += chunk;
  }
}

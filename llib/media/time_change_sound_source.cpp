/*
 * Passes the input's samples on unchanged, but counts position and end divided by the speed: at
 * 0.5, an input of 10000 frames ends at 20000.
 */
#include "llib/media/time_change_sound_source.h"

#include <cmath>

namespace {

int64_t Scaled(int64_t frames, double factor) {
  double v = std::trunc(double(frames) * factor);
  // Casting a double outside the int64_t range is undefined, hence the limits.
  return v >= 9.2e18 ? INT64_MAX : v <= -9.2e18 ? INT64_MIN : static_cast<int64_t>(v);
}

}  // namespace

LTimeChangeSoundSourceBase::LTimeChangeSoundSourceBase(const LSoundSource& source, double speed)
    : LSoundSourceBase(source.GetSampleRate(), source.GetChannels(), kLSoundMaxSampleMix),
      input(source),
      position(Scaled(source.GetPositionSample(), 1 / speed)),
      end(Scaled(source.GetEndSample(), 1 / speed)) {
  if (source.Error()) SetErrorCode(kLSoundErrorInputFailed);
}

void LTimeChangeSoundSourceBase::Read(int* buffer, int frames) {
  input.Get()->Read(buffer, frames);
  if (frames > 0) position += frames;
}

void LTimeChangeSoundSourceBase::Seek(int64_t frame) {
  const int64_t inputEnd = input.GetEndSample();
  if (end <= 0 || inputEnd <= 0) {
    position = 0;
    input.SeekSample(0);
    return;
  }
  position = frame;
  // Goes by share of the length: with ends of 20000 and 10000, frame 5000 becomes 2500.
  input.SeekSample(static_cast<int64_t>(std::floor(double(frame) / double(end) * double(inputEnd))));
}

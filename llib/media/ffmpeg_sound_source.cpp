/*
 * Forwards reads to the decoding manager and keeps just a count of the frames handed out since the
 * last Seek.
 */
#include "llib/media/ffmpeg_sound_source.h"

// 20-bit samples with room for decoders that overshoot full scale.
constexpr int kMaxSample = 2097152;

LFFMPEGSoundSourceBase::LFFMPEGSoundSourceBase(const LFFMPEGManagerHandle& manager, int sampleRate,
                                               unsigned char channels)
    : LSoundSourceBase(sampleRate, channels, kMaxSample),
      handle_(manager),
      manager_(static_cast<LFFMPEGSourceManagerBase*>(manager.Get())) {}

LFFMPEGSoundSourceBase::~LFFMPEGSoundSourceBase() = default;

void LFFMPEGSoundSourceBase::Read(int* buffer, int frames) {
  if (frames <= 0) return;
  manager_->Read(buffer, frames);
  position_ += frames;
}

int64_t LFFMPEGSoundSourceBase::GetEndSample() {
  // The manager counts interleaved samples, the position counts frames: 9600 samples of stereo put
  // the end 4800 frames past the position.
  return position_ + manager_->GetSamplesAvailable() / GetChannels();
}

void LFFMPEGSoundSourceBase::Seek(int64_t) { position_ = 0; }

bool LFFMPEGSoundSourceBase::IsStreaming() { return manager_->IsStreaming(); }

/*
 * Gives sources their format checks and plain defaults, and builds handles that hold an error
 * source when there is no real one. The handle's time-based calls convert between LSoundTime and
 * frames at the source's own rate and then use the frame-based methods.
 */
#include "llib/media/sound_source.h"

#include <chrono>
#include <thread>

#include "llib/media/sample_codecs.h"

LSoundSourceBase::LSoundSourceBase(int sampleRate, unsigned char channels, int maxSample)
    : sampleRate_(44100), channels_(1), maxSample_(maxSample) {
  SetFormat(sampleRate, channels);
}

LSoundSourceBase::~LSoundSourceBase() = default;

// A bad value sets the error code, but valid ones do not clear an earlier code, so a failed source
// stays failed when its format is set again.
void LSoundSourceBase::SetFormat(int sampleRate, unsigned char channels) {
  sampleRate_ = sampleRate;
  channels_ = channels;
  if (sampleRate < 1) {
    sampleRate_ = 44100;
    errorCode_ = kLSoundErrorBadFormat;
  }
  if (channels == 0) {
    channels_ = 1;
    errorCode_ = kLSoundErrorBadFormat;
  }
}

void LSoundSourceBase::Seek(int64_t) {}

bool LSoundSourceBase::ControlMessage(int, void*) { return false; }

bool LSoundSourceBase::IsStreaming() { return false; }

// This default does not look for arriving data; it blocks the calling thread for the whole time,
// and returns at once for zero or less.
void LSoundSourceBase::WaitForStreamingData(int milliseconds) {
  // sleep_for resumes after a signal until the whole time has passed.
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

LSoundSourceError::LSoundSourceError(unsigned char code) : LSoundSourceBase(11025, 1, kLSoundMaxSampleMix) {
  SetErrorCode(code);
}

// The source is mono, so the frame count is also the number of samples to clear.
void LSoundSourceError::Read(int* buffer, int frames) { ClearAudioBuffer(buffer, frames); }

LSoundSource::LSoundSource(unsigned char errorCode) : LMediaHandle(new LSoundSourceError(errorCode)) {}

LSoundSource::LSoundSource(LSoundSourceBase* implementation)
    : LMediaHandle(implementation ? implementation : new LSoundSourceError(kLSoundErrorNoSource)) {}

void LSoundSource::Close() { Replace(new LSoundSourceError(kLSoundErrorNoSource)); }

LSoundTime LSoundSource::GetPosition() const {
  LSoundTime time;
  time.SetSamples(GetPositionSample(), GetSampleRate());
  return time;
}

LSoundTime LSoundSource::GetEnd() const {
  LSoundTime time;
  time.SetSamples(GetEndSample(), GetSampleRate());
  return time;
}

void LSoundSource::Seek(const LSoundTime& time) const { SeekSample(time.GetSamples(GetSampleRate())); }

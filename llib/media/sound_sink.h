// A sound sink: the pushed end of a sound chain (file writers, encoders, peak
// files, players' feeds). The caller hands it frames of interleaved 20-bit
// samples. A sink that failed sets bit 0 of its error flags and swallows what
// it is given; LSoundSink is the shared handle, holding an error sink when empty.
#pragma once

#include <cstdint>

#include "llib/media/media_handle.h"
#include "llib/media/sound_time.h"

constexpr unsigned char kLSoundSinkFailed = 0x01;

class LSoundSinkBase : public LMediaCountable {
public:
  // 0 channels become 1 and mark the sink failed.
  LSoundSinkBase(int sampleRate, unsigned char channels);
  virtual ~LSoundSinkBase();

  // Consumes `frames` interleaved frames. Implementations advance the count of
  // frames written by what they took (AddFramesWritten).
  virtual void Write(const int* buffer, int frames) = 0;
  virtual void Seek(int64_t frame);
  // Completes what the sink writes (encoders drained, trailers, files closed) before the
  // last handle goes, so that a failure there can still be reported: false when the
  // sink has failed or fails now. Sinks with nothing to complete answer by their flag.
  virtual bool Finish() { return !IsFailed(); }
  // Derived sinks override the frame form only; this one is reached through the base.
  void Seek(const LSoundTime& time) { Seek(time.GetSamples(sampleRate_)); }

  int64_t GetFramesWritten() const { return framesWritten_; }
  int GetSampleRate() const { return sampleRate_; }
  unsigned char GetChannels() const { return channels_; }
  unsigned char GetErrorFlags() const { return errorFlags_; }
  bool IsFailed() const { return (errorFlags_ & kLSoundSinkFailed) != 0; }

protected:
  void AddFramesWritten(int64_t frames) { framesWritten_ += frames; }
  void SetFramesWritten(int64_t frames) { framesWritten_ = frames; }
  void SetFailed() { errorFlags_ |= kLSoundSinkFailed; }

private:
  int64_t framesWritten_ = 0;
  int sampleRate_;
  unsigned char channels_;
  unsigned char errorFlags_ = 0;
};

// 44100 Hz mono, failed; writes nothing.
class LSoundSinkError : public LSoundSinkBase {
public:
  LSoundSinkError();
  void Write(const int*, int) override {}
};

class LSoundSink : public LMediaHandle<LSoundSinkBase> {
public:
  LSoundSink();
  // Shares the implementation; null gives an error sink.
  explicit LSoundSink(LSoundSinkBase* implementation);

  // Lets go of the implementation and holds a new error sink.
  void Close();

  void Write(const int* buffer, int frames) const { Get()->Write(buffer, frames); }
  void Seek(const LSoundTime& time) const { Get()->Seek(time); }
  void SeekSample(int64_t frame) const { Get()->Seek(frame); }
  bool Finish() const { return Get()->Finish(); }

  int64_t GetFramesWritten() const { return Get()->GetFramesWritten(); }
  int GetSampleRate() const { return Get()->GetSampleRate(); }
  unsigned char GetChannels() const { return Get()->GetChannels(); }
  unsigned char GetErrorFlags() const { return Get()->GetErrorFlags(); }
  bool IsFailed() const { return Get()->IsFailed(); }
};

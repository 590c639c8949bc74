// Sound sources and sinks for tests: a source that plays a vector of interleaved samples
// (then silence) and counts how many of its kind are alive, a stage whose volume changes
// while it plays, a sink that keeps what it is given, and a sine maker.
#pragma once

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "llib/media/gain_arithmetic.h"
#include "llib/media/sound_process.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"

namespace soundtest {

class VectorSource : public LSoundSourceBase {
public:
  VectorSource(int rate, unsigned char channels, int maxSample, std::vector<int> data, bool streaming = false)
      : LSoundSourceBase(rate, channels, maxSample), samples(std::move(data)), streams(streaming) {
    live.fetch_add(1);
  }
  ~VectorSource() override { live.fetch_sub(1); }

  void Read(int* buffer, int frames) override {
    int channels = GetChannels();
    int64_t total = int64_t(samples.size()) / channels;
    for (int f = 0; f < frames; ++f, ++position) {
      for (int c = 0; c < channels; ++c) {
        bool inside = position >= 0 && position < total;
        buffer[int64_t(f) * channels + c] = inside ? samples[size_t(position * channels + c)] : 0;
      }
    }
    reads.fetch_add(1, std::memory_order_relaxed);
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return int64_t(samples.size()) / GetChannels(); }
  void Seek(int64_t frame) override { position = frame; }
  bool IsStreaming() override { return streams; }
  bool ControlMessage(int id, void* data) override {
    lastMessage = id;
    if (id == kLSoundMsgConvertOffset && offsetFactor != 1) {
      *static_cast<int32_t*>(data) *= offsetFactor;
      return true;
    }
    return false;
  }

  static inline std::atomic<int> live{0};
  std::atomic<int> reads{0};
  int lastMessage = 0;
  int offsetFactor = 1;  // stands for a stage below that changes time

private:
  std::vector<int> samples;
  int64_t position = 0;
  bool streams;
};

// A stage whose gain (Q24) changes by control message 4099, as a clip's volume does.
class VolumeStage : public LSoundProcessBase {
public:
  explicit VolumeStage(const LSoundSource& source) : LSoundProcessBase(source) {}
  void Read(int* buffer, int frames) override {
    input.Read(buffer, frames);
    for (int i = 0; i < frames * GetChannels(); ++i) buffer[i] = LQ24Product(buffer[i], gain);
  }
  bool ControlMessage(int id, void* data) override {
    if (id != kLSoundMsgClipVolume) return LSoundProcessBase::ControlMessage(id, data);
    gain = *static_cast<int32_t*>(data);
    return true;
  }

private:
  int32_t gain = kLGainUnity;
};

// Keeps every frame written after the position it was sought to, the size of every write
// and every seek; fails when a write would pass failAfter frames.
class VectorSink : public LSoundSinkBase {
public:
  VectorSink(int rate, unsigned char channels) : LSoundSinkBase(rate, channels) {}

  void Write(const int* buffer, int frames) override {
    writes.push_back(frames);
    if (IsFailed()) return;
    if (failAfter >= 0 && GetFramesWritten() + frames > failAfter) {
      SetFailed();
      return;
    }
    samples.resize(size_t(GetFramesWritten()) * GetChannels());
    samples.insert(samples.end(), buffer, buffer + size_t(frames) * GetChannels());
    AddFramesWritten(frames);
  }
  void Seek(int64_t frame) override {
    seeks.push_back(frame);
    SetFramesWritten(frame);
  }
  // The frames up to the current position.
  std::vector<int> Written() const {
    size_t n = size_t(GetFramesWritten()) * GetChannels();
    if (n > samples.size()) n = samples.size();
    return std::vector<int>(samples.begin(), samples.begin() + n);
  }

  std::vector<int> samples;
  std::vector<int> writes;
  std::vector<int64_t> seeks;
  int64_t failAfter = -1;
};

// frames x channels samples of a sine at the amplitude, the same on every channel.
inline std::vector<int> Sine(int frames, unsigned char channels, double amplitude, double cyclesPerFrame,
                             double phase = 0) {
  std::vector<int> out(size_t(frames) * channels);
  for (int f = 0; f < frames; ++f) {
    int v = static_cast<int>(std::lround(amplitude * std::sin(2 * M_PI * cyclesPerFrame * f + phase)));
    for (int c = 0; c < channels; ++c) out[size_t(f) * channels + c] = v;
  }
  return out;
}

// Reads a whole source in pieces of the given size.
inline std::vector<int> ReadAll(const LSoundSource& source, int64_t frames, int piece) {
  std::vector<int> out(size_t(frames) * source.GetChannels());
  for (int64_t done = 0; done < frames;) {
    int n = static_cast<int>(frames - done < piece ? frames - done : piece);
    source.Read(out.data() + done * source.GetChannels(), n);
    done += n;
  }
  return out;
}

}  // namespace soundtest

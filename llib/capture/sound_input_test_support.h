// For tests only: sound inputs that play a sine at 0.5 of full scale in real time, one
// device per entry, and can vanish after a number of frames.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "llib/capture/sound_input.h"

namespace qmtest {

class FakeSoundInputs : public LSoundInputs {
public:
  std::vector<LSoundInputDevice> devices{{"sine", "Test Sine"}};
  int sampleRate = 48000;
  int channels = 2;
  // The frames a stream gives before its device goes (-1: never).
  int64_t vanishAfter = -1;
  std::atomic<int> opened{0};

  std::vector<LSoundInputDevice> List() override { return devices; }
  std::unique_ptr<LSoundInputStream> Open(const std::string& id, const LSoundInputFormat&) override {
    for (const LSoundInputDevice& device : devices)
      if (device.id == id) {
        ++opened;
        return std::make_unique<Stream>(sampleRate, channels, vanishAfter);
      }
    return nullptr;
  }

  // The value of sample frame n, channel c, as the streams give it.
  static int16_t Sample(int64_t n, int c, int rate) {
    return int16_t(std::lround(16384.0 * std::sin(2 * M_PI * (440.0 + 220.0 * c) * double(n) / rate)));
  }

private:
  class Stream : public LSoundInputStream {
  public:
    Stream(int rate, int channels, int64_t vanishAfter)
        : rate_(rate), channels_(channels), vanishAfter_(vanishAfter), start_(std::chrono::steady_clock::now()) {}
    int Read(int16_t* samples, int maxFrames, unsigned ms) override {
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
      for (;;) {
        if (vanishAfter_ >= 0 && produced_ >= vanishAfter_) return -1;
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        int64_t due = int64_t(elapsed * rate_) - produced_;
        if (vanishAfter_ >= 0) due = std::min(due, vanishAfter_ - produced_);
        if (due > 0) {
          const int frames = int(std::min<int64_t>(due, maxFrames));
          for (int f = 0; f < frames; ++f)
            for (int c = 0; c < channels_; ++c) samples[f * channels_ + c] = Sample(produced_ + f, c, rate_);
          produced_ += frames;
          return frames;
        }
        if (std::chrono::steady_clock::now() >= until) return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    int GetSampleRate() const override { return rate_; }
    int GetChannels() const override { return channels_; }

  private:
    int rate_, channels_;
    int64_t vanishAfter_;
    int64_t produced_ = 0;
    std::chrono::steady_clock::time_point start_;
  };
};

}  // namespace qmtest

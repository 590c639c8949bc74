// LSoundEncoderAC3: AC-3 at a constant bit rate through the library's encoder, for
// DVD program streams; one packet per AC-3 frame.
#pragma once

#include "llib/gen/ring_buffer_thread_unsafe.h"
#include "llib/media/ffmpeg_audio_encoder.h"
#include "llib/media/sound_encoder.h"

class LSoundEncoderAC3 : public LSoundEncoder {
public:
  static constexpr int kRingSamples = 96000;

  LSoundEncoderAC3() : ring_(kRingSamples) {}

  // False for a rate, channel count or bit rate (kbit/s) not above 0, and when the
  // library has no AC-3 encoder that takes planar float.
  bool Init(int sampleRate, int channels, int bitrate);

  bool Encode(const int* samples, int frames) override;
  bool Flush() override {
    flushing_ = true;
    return true;
  }
  bool GetNextPacket(LMediaPacket& packet) override;

private:
  LFFMPEGAudioEncoder encoder_;
  bool flushing_ = false;
  LArray<int> frame_;
  LArray<float> floats_;
  LRingBufferThreadUnsafe<int> ring_;
  int sampleRate_ = 0;
  int channels_ = 0;
  int64_t bytesPerSecond_ = 0;
  int64_t bytesEmitted_ = 0;
};

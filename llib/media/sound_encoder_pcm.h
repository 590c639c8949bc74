// LSoundEncoderPCM: big-endian linear PCM in packets of 2880 payload bytes, as DVD and
// Blu-ray authoring multiplex it; with the Blu-ray header each packet starts with the
// 4 bytes that describe the payload (size, channel assignment and rate, bit depth).
#pragma once

#include "llib/gen/ring_buffer_thread_unsafe.h"
#include "llib/media/sound_encoder.h"

class LSoundEncoderPCM : public LSoundEncoder {
public:
  static constexpr int kPayloadBytes = 2880;
  static constexpr int kRingSamples = 384000;

  LSoundEncoderPCM() : ring_(kRingSamples) {}

  // Only 48000, 96000 and 192000 Hz, 1 or 2 channels, 16 or 24 bits.
  bool Init(int sampleRate, unsigned char channels, int bits, bool blurayHeader);

  bool Encode(const int* samples, int frames) override;
  bool Flush() override {
    flushing_ = true;
    return true;
  }
  bool GetNextPacket(LMediaPacket& packet) override;

private:
  LRingBufferThreadUnsafe<int> ring_;
  bool flushing_ = false;
  int sampleRate_ = 0;
  int bits_ = 0;
  int64_t bytesPerSecond_ = 0;
  int channels_ = 0;
  int64_t bytesEmitted_ = 0;
  bool blurayHeader_ = false;
};

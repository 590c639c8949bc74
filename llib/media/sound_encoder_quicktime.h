// LSoundEncoderQuickTime: the converter-style sound encoder: interleaved engine samples
// gathered as floats (the library's encoder takes floats: the 20 bits reach it whole)
// in a ring and encoded one encoder frame at a time by the library's encoder for the
// output format ('aac ' only here), packets queued as they come. The
// queue is locked when another thread takes the packets (the library writer's encoder
// thread); everything else is used from the one thread that feeds it.
#pragma once

#include <atomic>
#include <cstdint>

#include "llib/gen/ring_buffer_thread_unsafe.h"
#include "llib/media/ffmpeg_audio_encoder.h"
#include "llib/media/media_packet_queue.h"
#include "llib/media/sound_encoder.h"
#include "llib/unix/lock_object.h"

constexpr uint32_t kLSoundFormatAAC = 0x61616320;  // 'aac '

// How the bit rate is kept: constant, long-term average, constrained variable, variable
// (-1: not set).
enum LQTAudioBitRateMode : int {
  kLQTBitRateNotSet = -1,
  kLQTBitRateConstant = 0,
  kLQTBitRateLongTermAverage = 1,
  kLQTBitRateVariableConstrained = 2,
  kLQTBitRateVariable = 3,
};
// 0 (smallest) to 127 (best); -1: not set.
using LQTAudioQualityLevel = int;

class LSoundEncoderQuickTime : public LSoundEncoder {
public:
  static constexpr int kMaxPacketSize = 32768;

  LSoundEncoderQuickTime(uint32_t formatId, uint32_t formatFlags, int sampleRate, int channels,
                         int bitrate, int bitRateMode, int quality, bool lockedQueue);
  ~LSoundEncoderQuickTime() override;

  // False (nothing kept) without room.
  bool Encode(const int* samples, int frames) override;
  // End of input: the rest is encoded padded with silence and the encoder emptied.
  bool Flush() override;
  bool GetNextPacket(LMediaPacket& packet) override;

  bool RunConverter();

  bool IsError() const { return error_; }
  // Sample frames per encoded packet.
  int GetFramesPerPacket() const { return encoder_.GetFrameSize(); }
  // Sample frames of priming before the first input sample; 0 before the encoder is open.
  int GetEncoderDelay() const {
    return encoder_.IsOpen() ? encoder_.GetContext()->initial_padding : 0;
  }
  // The end of input has been encoded and the encoder emptied; safe from any thread.
  bool IsDrained() const { return drained_.load(std::memory_order_acquire); }
  bool HasQueuedPackets();

protected:
  // The library encoder's own decoder configuration; null before it is open.
  const uint8_t* GetLibraryExtraData(int& size) const;

  int sampleRate_;
  int channels_;
  int64_t bytesPerSecond_;
  bool error_ = true;

private:
  bool Init();
  bool EncodeFrame(unsigned long bytes);
  void QueuePackets();

  bool endOfInput_ = false;
  int64_t framesEmitted_ = 0;
  uint32_t formatId_;
  uint32_t formatFlags_;
  int quality_;
  int bitRateMode_;
  LRingBufferBytesThreadUnsafe ring_;
  bool lockedQueue_;
  LArray<float> floats_;
  LMediaPacketQueue queue_;
  LLockObject queueLock_;
  LFFMPEGAudioEncoder encoder_;
  std::atomic<bool> drained_{false};
};

// The decoding manager, sound layer: the choice of a sound stream, its decoder, and
// the conversion of decoded blocks into the system's interleaved 20-bit samples in
// the manager's sample ring, from which the sound source reads.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "llib/gen/ring_buffer_thread_unsafe.h"
#include "llib/gen/string_short.h"
#include "llib/media/ffmpeg_source_manager_video_base.h"
#include "llib/media/sound_frame_converter.h"
#include "llib/media/sound_source.h"

class LFFMPEGSourceManagerBase : public LFFMPEGSourceManagerVideoBase {
public:
  // About 12 s of 44100 Hz stereo.
  static constexpr uint32_t kRingBytes = 4297728;

  LFFMPEGSourceManagerBase();
  ~LFFMPEGSourceManagerBase() override;

  // The reading layer overrides these.
  virtual int64_t GetSamplesAvailable();
  virtual void Read(int* samples, int frames);
  virtual bool IsStreaming();

  int GetNumberOfSoundStreams() const;
  // Ordinal -1: the library's best sound stream beside the main video stream. n >= 0:
  // the n-th sound stream when it is usable (with usableOnly, when its bit rate,
  // channel count and rate are all known), else the first usable one, else the first.
  int GetSoundStreamIndex(int ordinal, bool usableOnly) const;
  // Of the stream chosen with the usable-only rule; ms, 0 when unknown.
  int GetSoundDuration(int ordinal) const;
  // Opens the chosen stream's decoder; when it cannot, names the component that the
  // stream needs ("amrread2", "aacread3", "ac3read3") with true, else false.
  bool GetSoundStreamComponent(int ordinal, LStringShortTemplate<char>& name, bool usableOnly);
  // Opens the decoder when needed and makes the sound source; an error source (code
  // 1) without a usable stream, rate or channel count, code 5 when the stream cannot
  // be decoded.
  LSoundSource GetSoundSource(const LFFMPEGManagerHandle& self, int ordinal, bool usableOnly);

  int GetSampleRate() const { return sampleRate; }
  int GetChannels() const { return channels; }
  uint64_t GetChannelLayout() const { return channelLayout; }
  // Sample frames the sound consumer has read since the last seek.
  int64_t GetSoundPosition() const { return soundPosition; }

protected:
  bool OpenSoundDecoder(int stream);
  // The block's samples interleaved in the scratch buffer in the ring's channel count
  // and rate (a block in another is converted); the samples, 0 when it has none.
  int ProcessSoundData(const AVFrame& frame);
  // Converts count scratch samples to 20 bits, drops what is still to drop and
  // writes the rest into the ring; what does not fit waits for room.
  bool PutSoundDataIntoBucket(int count);
  // Moves waiting samples into the ring as far as it has room.
  void MoveWaitingSamplesIntoRing();
  bool HasWaitingSamples() const { return waitingRead < waiting.size(); }
  // Drops up to count interleaved samples from the ring and the waiting ones; the
  // number dropped.
  int64_t DropQueuedSamples(int64_t count);
  void EmptyRing();
  uint32_t RingBytesFree() const { return ring ? uint32_t(ring->GetItemsWriteAvailable()) : 0; }
  uint32_t RingBytesFilled() const { return ring ? uint32_t(ring->GetItemsReadAvailable()) : 0; }

  int soundStream = -1;
  AVCodecContext* soundCodec = nullptr;
  std::unique_ptr<LRingBufferBytesThreadUnsafe> ring;
  int sampleRate = 44100;
  int channels = 1;
  uint64_t channelLayout = 0;
  int64_t soundTimeOffset = 0;  // µs
  std::vector<int> scratchSamples;
  std::vector<uint8_t> scratchBytes;  // interleaved library samples
  AVSampleFormat scratchFormat = AV_SAMPLE_FMT_NONE;
  std::unique_ptr<LSoundFrameConverter> converter;
  std::vector<int> waiting;  // converted samples the full ring had no room for
  size_t waitingRead = 0;
  int64_t soundPosition = 0;   // sample frames
  int64_t samplesToDrop = 0;   // interleaved samples
  int64_t silenceToGive = 0;   // interleaved samples; below 0 after a shortfall
  int64_t seekTimestamp = 0;   // video stream time base
  bool soundAligned = false;
  bool soundDecoded = false;
  bool soundDraining = false;
  int64_t lastSoundTime = 0;                   // µs
  int64_t expectedSoundTime = AV_NOPTS_VALUE;  // µs
};

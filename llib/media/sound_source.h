// A sound source: the pulled end of every sound chain (file readers, processing
// stages, mixers). The caller asks for frames of interleaved samples, 32-bit
// integers holding 20-bit values (full scale 2^19), and the source fills them.
// A source that failed keeps its error code and reads silence; LSoundSource is
// the shared handle, never empty: without a source it holds an error source.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/media_handle.h"
#include "llib/media/sound_time.h"

// Error codes of sound sources.
enum : unsigned char {
  kLSoundErrorNone = 0,
  kLSoundErrorNoSource = 1,       // empty or closed handle, or nothing could be opened
  kLSoundErrorInputFailed = 2,    // the input of a stage failed
  kLSoundErrorBadFormat = 3,      // invalid rate or channel count, or corrupt data
  kLSoundErrorUnreadable = 4,     // the file cannot be opened or read
  kLSoundErrorUnsupported = 5,    // the file's coding is not supported
  kLSoundErrorEncrypted = 6,
  kLSoundErrorNeedsDecoder = 7,   // the coding needs an outside decoder
};

// Largest sample magnitudes that sources declare.
constexpr int kLSoundFullScale = 0x80000;
constexpr int kLSoundMaxSample16 = 0x7FFF0;   // 16-bit material; the limit before a player or file
constexpr int kLSoundMaxSampleG711 = 0x7E000;
constexpr int kLSoundMaxSampleMix = 0x200000; // mixes, clip sources, amplifying stages, errors
constexpr int kLSoundMaxSampleFloat = 0x1000A8; // readers of 32-bit float samples

// Control messages: an id and a pointer to its data.
enum : int {
  kLSoundMsgPositionCorrection = 1,  // int32 frames, adjusted by what each stage holds ahead
  kLSoundMsgGetResamplerInputPosition = 2,  // int64 out
  kLSoundMsgSeekResamplerInput = 3,         // int64
  kLSoundMsgGetFramesHeldAhead = 4,         // int32 out, a limiter's look-ahead
  kLSoundMsgConvertOffset = 6,       // int32 offset, converted to each stage's input frames
  kLSoundMsgGetLimited = 7,          // one byte out: a limiter reduced the gain since the last ask
  kLSoundMsgGetSoundMissing = 8,     // one byte out: a read silenced sound that was not ready yet
  kLSoundMsgTrackLevel = 4097,
  kLSoundMsgTrackVolume = 4098,
  kLSoundMsgClipVolume = 4099,
  kLSoundMsgClipMute = 4100,
};

class LSoundSourceBase : public LMediaCountable {
public:
  // A rate below 1 becomes 44100 Hz and 0 channels become 1, both with error 3.
  LSoundSourceBase(int sampleRate, unsigned char channels, int maxSample);
  virtual ~LSoundSourceBase();

  // Writes exactly `frames` frames in the source's channel count and advances the
  // position; what the source cannot supply is written as silence.
  virtual void Read(int* buffer, int frames) = 0;
  // The frame that the next Read returns first.
  virtual int64_t GetPositionSample() = 0;
  // The length in frames.
  virtual int64_t GetEndSample() = 0;
  virtual void Seek(int64_t frame);
  // True when the message was handled.
  virtual bool ControlMessage(int id, void* data);
  // A source whose end still grows while data arrives.
  virtual bool IsStreaming();
  virtual void WaitForStreamingData(int milliseconds);

  int GetSampleRate() const { return sampleRate_; }
  unsigned char GetChannels() const { return channels_; }
  int GetMaxSample() const { return maxSample_; }
  unsigned char GetErrorCode() const { return errorCode_; }
  bool Error() const { return errorCode_ != kLSoundErrorNone; }

protected:
  // For readers that learn their format after construction; the same rules apply.
  void SetFormat(int sampleRate, unsigned char channels);
  void SetMaxSample(int maxSample) { maxSample_ = maxSample; }
  void SetErrorCode(unsigned char code) { errorCode_ = code; }

private:
  int sampleRate_;
  unsigned char channels_;
  int maxSample_;
  unsigned char errorCode_ = kLSoundErrorNone;
};

// 11025 Hz mono, largest magnitude 0x200000, length 0, reads silence.
class LSoundSourceError : public LSoundSourceBase {
public:
  explicit LSoundSourceError(unsigned char code);
  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return 0; }
  int64_t GetEndSample() override { return 0; }
};

class LSoundSource : public LMediaHandle<LSoundSourceBase> {
public:
  LSoundSource() : LSoundSource(kLSoundErrorNoSource) {}
  explicit LSoundSource(unsigned char errorCode);
  // Shares the implementation (a new one, or one already held); null gives error 1.
  explicit LSoundSource(LSoundSourceBase* implementation);

  // Lets go of the implementation and holds a new error source with code 1.
  void Close();

  void Read(LArrayRef<int> buffer, int frames) const { Get()->Read(buffer.GetData(), frames); }
  int64_t GetPositionSample() const { return Get()->GetPositionSample(); }
  int64_t GetEndSample() const { return Get()->GetEndSample(); }
  LSoundTime GetPosition() const;
  LSoundTime GetEnd() const;
  void Seek(const LSoundTime& time) const;
  void SeekSample(int64_t frame) const { Get()->Seek(frame); }
  bool IsEnd() const { return Get()->GetPositionSample() >= Get()->GetEndSample(); }
  bool ControlMessage(int id, void* data) const { return Get()->ControlMessage(id, data); }
  bool IsStreaming() const { return Get()->IsStreaming(); }
  void WaitForStreamingData(int milliseconds) const { Get()->WaitForStreamingData(milliseconds); }

  int GetSampleRate() const { return Get()->GetSampleRate(); }
  unsigned char GetChannels() const { return Get()->GetChannels(); }
  int GetMaxSample() const { return Get()->GetMaxSample(); }
  unsigned char GetErrorCode() const { return Get()->GetErrorCode(); }
  bool Error() const { return Get()->Error(); }
};

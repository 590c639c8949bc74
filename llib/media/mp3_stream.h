// The layout of an MP3 file's stream: where its frames begin and end (ID3v2 tags, a
// Xing, Info or VBRI tag frame, an ID3v1 tag), its length (from a tag's frame count, a
// 50-frame measure of the bit rate, refined as frames are read), the encoder delay and
// padding a LAME tag records, and the frame positions of variable-bit-rate streams.
// Sample positions count from the first sample a decoder gives, so the decoder delay
// of 529 samples and, with trimming, the encoder delay lie before position 0.
#pragma once

#include <cstdint>

#include "llib/media/mp3_frame_cache.h"
#include "llib/media/mp3_header.h"
#include "llib/media/mp3_read_file.h"

class LMP3Stream {
public:
  static constexpr int kDecoderDelay = 529;

  // Opens the file and reads its first frames: 0, or error 4 (cannot be opened) or 3 (no
  // usable stream). With scan, a variable-bit-rate stream is walked to its end now.
  unsigned char Open(const char* path, bool scan, bool trim);
  // The same for a stream that lies in `length` bytes from `start` (a WAVE data chunk).
  unsigned char Open(const char* path, bool scan, bool trim, int64_t start, int64_t length);

  // Finds the next frame of this stream (at most 11 headers tried) and leaves the file
  // at its side information; false when none is left before the data end.
  bool DecodeHeader();
  // Reads over the next frame and counts it; false (and the count corrected) at the end.
  bool SkipFrame();
  // Puts the file at frame `frame` and makes it current; false when the data ends first
  // (the frame count is then what was found).
  bool MoveToFrame(int64_t frame);

  // What a decoder tells the stream as it reads frames: the frame it has in hand, frames
  // that could not be decoded before the first samples, the frame just decoded (recorded
  // and, for an estimated length, a step of its refinement), and the end of the data.
  void SetFrameIndex(int64_t frame) { frameIndex_ = frame; }
  void SetFramesSkippedAtStart(int32_t frames) { framesSkippedAtStart_ = frames; }
  void FrameFound();
  void DataEnded() {
    frameCount_ = framesSkippedAtStart_ + frameIndex_;
    ended_ = true;
  }
  // The frame count is a variable bit rate's estimate: neither a tag's nor found at the end.
  bool IsLengthEstimated() const { return variableBitRate_ && !countFromTag_ && !ended_; }

  // The decoded sample at a source position, and the source length in samples.
  int64_t ToDecodedSample(int64_t position) const {
    return position + kDecoderDelay + (trim_ ? encoderDelay_ : 0);
  }
  int64_t GetEndSample() const;
  // (frame count - frames skipped at the start) x samples per frame.
  int64_t GetDecodedLength() const;

  const LMP3Header& GetFirstHeader() const { return first_; }
  const LMP3Header& GetCurrentHeader() const { return current_; }
  int64_t GetFrameCount() const { return frameCount_; }
  int64_t GetFrameIndex() const { return frameIndex_; }
  int64_t GetFrameOffset() const { return frameOffset_; }
  int64_t GetNextFrameOffset() const { return nextFrameOffset_; }
  int GetSamplesPerFrame() const { return first_.GetSamplesPerFrame(); }
  int GetSampleRate() const { return first_.GetSampleRate(); }
  int GetChannels() const { return first_.IsSingleChannel() ? 1 : 2; }
  bool IsVariableBitRate() const { return variableBitRate_; }
  bool IsCountFromTag() const { return countFromTag_; }
  bool IsHighQuality() const { return highQuality_; }
  int GetBitRateKbps() const { return bitRateKbps_; }
  int GetEncoderDelay() const { return encoderDelay_; }
  int GetEndPadding() const { return endPadding_; }
  bool IsTrimmed() const { return trim_; }
  double GetAverageFrameLength() const { return averageFrameLength_; }
  LMP3ReadFile& GetFile() { return file_; }
  const LMP3FrameCache& GetFrameCache() const { return frameCache_; }

private:
  unsigned char Opened(bool scan);
  bool DecodeInitialHeader();
  void DecodeLameTag();
  // The nearest frame at or before `frame` whose offset is known.
  void GetNearestPreviousFrame(int64_t frame, LMP3FramePosition& found) const;

  LMP3ReadFile file_;
  LMP3Header first_;
  LMP3Header current_;
  LMP3FrameCache frameCache_;
  int64_t frameCount_ = -1;
  int32_t framesSkippedAtStart_ = 0;
  int64_t frameIndex_ = 0;
  int64_t frameOffset_ = 0;
  int64_t nextFrameOffset_ = 0;
  int64_t nextRefinement_ = 0;
  double averageFrameLength_ = 0;
  int32_t encoderDelay_ = 0;
  int32_t endPadding_ = 0;
  int16_t bitRateKbps_ = 160;
  bool trim_ = true;
  bool variableBitRate_ = false;
  bool countFromTag_ = false;
  bool paddingSeen_ = false;
  bool highQuality_ = true;
  bool ended_ = false;
};

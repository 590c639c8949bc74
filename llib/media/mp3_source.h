// The sound source of an MP3 file: the stream's layout (tags, length, gapless trimming,
// frame positions) from LMP3Stream, decoded frame by frame. Position 0 is the first
// sample the encoder was given when the LAME tag's delay is trimmed, else the first after
// the decoder's delay. Frames that cannot be decoded are passed over, never concealed;
// reading beyond the decoded data gives silence while the position moves on.
#pragma once

#include <memory>

#include "llib/media/mp3_frame_decoder.h"
#include "llib/media/mp3_stream.h"
#include "llib/media/sound_source.h"

class LMP3Source : public LSoundSourceBase {
public:
  // With scan a variable-bit-rate stream is walked to its end at open; with trim the
  // encoder delay and padding a LAME tag gives are hidden. Fails with error 4 when the
  // file cannot be opened, 3 when it holds no usable stream.
  LMP3Source(const char* path, bool scan, bool trim);
  // MP3 data in `length` bytes from `start` of the file (a WAVE file's data chunk).
  LMP3Source(const char* path, int64_t start, int64_t length);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override;
  int64_t GetEndSample() override;
  void Seek(int64_t frame) override;

  // What the MP3 encoder settings take from an existing file.
  bool IsVariableBitRate() const { return stream_.IsVariableBitRate(); }
  int GetBitRateKbps() const { return stream_.GetBitRateKbps(); }
  int GetFirstBitRate() const { return stream_.GetFirstHeader().bitRate; }
  bool IsHighQuality() const { return stream_.IsHighQuality(); }
  bool HasCRC() const { return stream_.GetFirstHeader().HasCRC(); }
  int GetChannelMode() const { return stream_.GetFirstHeader().mode; }

  // Test switch: counts the Huffman codes read from each table.
  void CountTables(LMP3HuffmanTableUse* use) {
    if (decoder_) decoder_->CountTables(use);
  }

private:
  void Opened(unsigned char error);
  // Decodes the frame at the frame index into out; false at the end of the data.
  bool BufferAudio(int* out);
  // Up to `frames` frames from the position, silence instead of samples when silent;
  // fewer only where the decoded data end.
  int Take(int* out, int frames, bool silent);
  void Reposition(int64_t position, bool retry);
  // Moves the position on by frames without data.
  void Advance(int64_t frames);
  // Where reading gives silence whatever the frames hold: the end, when trimming hides
  // the encoder's padding after it.
  int64_t SilentFrom();

  LMP3Stream stream_;
  std::unique_ptr<LMP3FrameDecoder> decoder_;
  int samplesPerFrame_ = 1152;
  int offset_ = 0;  // in the current frame
  bool held_ = false;  // the frame buffer holds the current frame
  bool beyondData_ = false;  // the position lies past the last frame: silence only
  int frameBuffer_[1152 * 2] = {};
};

struct LMP3File {
  // A source with trimming on; a failed open still answers the source, with its error code.
  static LSoundSource OpenSource(const char* path, bool scan);
};

// GSM 06.10 sound in files: the data chunk of WAVE files with format tag 49 (65-byte
// blocks of 320 samples, read and written) and raw GSM files of 33-byte frames of 160
// samples at 8000 Hz (read). All mono. A reposition restarts the decoder at the block it
// lands in, so the first block after it decodes without the history before it.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/gsm_codec.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"
#include "llib/media/wave_format_openers.h"
#include "llib/unix/open_file.h"

// What the WAVE and raw sources share: sequential block decoding with a block buffer.
class LGSMBlockSource : public LSoundSourceBase {
public:
  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return end_; }
  void Seek(int64_t frame) override;

protected:
  LGSMBlockSource(int sampleRate, int blockBytes, int blockSamples);
  // Takes the file over and sets the end from the data's byte count.
  void Start(LSharedReadFile& file, int64_t dataStart, int64_t dataBytes);
  virtual void DecodeBlock(const unsigned char* bytes, int* out) = 0;

  LGSMDecoder decoder_;

private:
  // The next count samples of the stream, in file order.
  void NextSamples(int* out, int count);
  void ReadBlock(int* out);

  LSharedReadFile file_;
  int blockBytes_;
  int blockSamples_;
  std::vector<unsigned char> bytes_;
  std::vector<int> block_;
  int readIndex_;
  int64_t dataStart_ = 0;
  int64_t position_ = 0;
  int64_t end_ = 0;
};

class LGSMWaveSource : public LGSMBlockSource {
public:
  // file: at the first data byte; taken over. A data size of 0xFFFFFF01 or more stands
  // for the rest of the file.
  LGSMWaveSource(LSharedReadFile& file, uint32_t dataSize, int sampleRate);

protected:
  void DecodeBlock(const unsigned char* bytes, int* out) override {
    decoder_.DecodeFrameWave(bytes, out);
  }
};

class LGSMFileSource : public LGSMBlockSource {
public:
  // file: open at any offset; taken over; frames begin at offset 0.
  explicit LGSMFileSource(LSharedReadFile& file);

protected:
  void DecodeBlock(const unsigned char* bytes, int* out) override {
    decoder_.DecodeFrameNormal(bytes, out);
  }
};

// Writes a mono WAVE GSM file; the header is final once Finish (or destruction) has run.
// Short writes and a failed header mark the sink failed.
class LGSMWaveSink : public LSoundSinkBase {
public:
  LGSMWaveSink(const char* path, int sampleRate);
  ~LGSMWaveSink() override;

  void Write(const int* buffer, int frames) override;
  bool Finish() override;

private:
  void Append(const int* samples);

  LGSMEncoder encoder_;
  LSharedWriteFile file_;
  int buffer_[kLGSMWaveSamples] = {};
  int buffered_ = 0;
  uint32_t bytesWritten_ = 0;
  bool finished_ = false;
};

// The WAVE reader's opener of tag 49; more than one channel needs an outside decoder.
LSoundSource LGSMWaveOpenSource(const LWaveDataInfo& data);
LSoundSource LGSMWaveOpenSource(LSharedReadFile& file, uint32_t dataSize, int sampleRate);
LSoundSink LGSMWaveOpenSink(const char* path, int sampleRate);

struct LGSMFile {
  // Error 4 (reads silence) when the file cannot be opened.
  static LSoundSource OpenSource(const char* path);
};

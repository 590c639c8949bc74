// IMA ADPCM data of WAVE files (format tag 0x11), mono only: blocks of the WAVE block
// align, each a 4-byte header (the first sample and the step index) and then two samples
// per byte, low nibble first. Each block decodes on its own, so a read anywhere decodes
// only the block it falls in; samples whose bytes the file lacks read as silence.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/sound_source.h"
#include "llib/unix/open_file.h"

extern const int LIMAStepTable[89];
extern const int LIMAIndexTab4[16];

// The decoder state of the IMA ADPCM standard.
class LIMAADPCM {
public:
  void Reset(int predictor, int index);
  // One nibble to one engine sample (the 16-bit predictor times 16).
  int DecodeSample(int nibble);

private:
  int predictor_ = 0;
  int index_ = 0;
};

class LIMASoundSource : public LSoundSourceBase {
public:
  // file: positioned at the first data byte (its object is left closed); dataSize
  // 0xFFFFFFFF stands for the rest of the file; blockAlign is held within 4 to 32768.
  LIMASoundSource(LSharedReadFile& file, uint32_t dataSize, int sampleRate, int blockAlign);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return end_; }
  void Seek(int64_t frame) override { position_ = frame; }

  int GetSamplesPerBlock() const { return samplesPerBlock_; }

private:
  void DecodeBlock(int64_t block);

  LSharedReadFile file_;
  LIMAADPCM decoder_;
  int64_t dataStart_ = 0;
  int blockSize_;
  int samplesPerBlock_;
  int64_t position_ = 0;
  int64_t end_ = 0;
  int64_t decodedBlock_ = -1;
  int decodedSamples_ = 0;
  std::vector<uint8_t> blockBytes_;
  std::vector<int> blockSamples_;
};

// A source for 1 channel; any other count needs an outside decoder (error 7).
LSoundSource LIMAWaveOpenSource(LSharedReadFile& file, uint32_t dataSize, int sampleRate,
                                int channels, int blockAlign);

// Creative voice files: a 26-byte header and then typed blocks of sound, silence and
// repeats, played in order. Codecs: 8-bit unsigned and 16-bit signed PCM, A-law, mu-law,
// three 8-bit ADPCM codings and a 16-bit ADPCM. Block offsets and lengths are checked
// against the file's size; data the file lacks reads as silence.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/sound_source.h"
#include "llib/unix/open_file.h"

constexpr int kLVocMaxBlocks = 50;

struct VocDataBlock {
  int type = 0;
  int64_t length = 0;  // the body's length
  int divisor = 0;     // types 1 and 3
  int codec = 0;       // types 1, 8 and 9
  uint32_t rate = 0;   // type 9
  int channels = 1;    // types 8 (mode + 1) and 9
  int timeConstant = 0;
  int silentCount = 0;  // type 3, as stored plus 1
  int repeat = 0;       // type 6, as stored
};

struct VocSourceBlockDataNode {
  int64_t offset = 0;   // of the block's sound data
  int64_t samples = 0;  // over all channels
  uint32_t repeat = 0;  // played repeat + 1 times
  bool silence = false;
};

class LVocFile {
public:
  // Error 4: the file cannot be opened; 5: "_VOC_File" at bytes 6..14; 3: no header, a
  // short one, a bad channel count or rate, or no sound or silence block.
  static LSoundSource OpenSource(const char* path);

  // Records one block; the file stands at the block's sound data.
  void AddSoundDataBlock(const VocDataBlock& block, LSharedReadFile& file);

  int iNumBlocks = 0;
  int sr = 0;
  int ch = 1;
  int uCompression = 255;
  VocSourceBlockDataNode lBlockData[kLVocMaxBlocks];
  uint32_t iRepeatCount = 0;
  bool badFormat = false;
};

class LVocSource : public LSoundSourceBase {
public:
  LVocSource(LSharedReadFile& file, const LVocFile& parsed);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override { return end_; }
  void Seek(int64_t frame) override;

private:
  int64_t BlockFrames(int block) const;
  int64_t GetFilePosition(int block, int64_t frameOffset) const;
  void Decode(int* out, int frames, bool silence);
  void DecodeADPCM(const uint8_t* bytes, size_t count, int* out, int frames);
  // Codecs 1 to 3, from the current block and frame offset on.
  void DecodeADPCM8(int* out, int frames);

  LSharedReadFile file_;
  int64_t end_ = 0;
  int64_t position_ = 0;
  int codec_;
  int channels_;
  std::vector<VocSourceBlockDataNode> blocks_;
  int block_ = 0;
  int64_t frameOffset_ = 0;
  uint32_t pass_ = 0;
  int64_t filePosition_ = 0;
  int32_t predictor_[256] = {};
  int32_t step_[256] = {};
  bool primed_ = false;
};

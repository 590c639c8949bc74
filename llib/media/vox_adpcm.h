// Dialogic (OKI) ADPCM, the headerless ".vox" telephony format: one continuous stream of
// 4-bit codes, two per byte, high nibble first, always mono. The decoder state runs on
// from the start of the file and is never reset, also not by a seek, so decoding after a
// seek goes on from the value reached before it. Codes the file lacks read as silence.
#pragma once

#include <cstdint>

#include "llib/media/sound_source.h"
#include "llib/unix/open_file.h"

class LVox {
public:
  static const int StepTable[49];
  static const int CodeTable[16];
  static const int StepAdjustTable[16];

  // One nibble; the value is not limited.
  int Decode(int nibble);

private:
  int index_ = 0;
  int value_ = 0;
};

class LSRCVOX : public LSoundSourceBase, public LVox {
public:
  // Opens the file for shared reading; error 4 when it cannot be opened.
  LSRCVOX(const char* path, int sampleRate);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position_; }
  // Two samples per byte of the file.
  int64_t GetEndSample() override { return 2 * int64_t(file_.GetFileSizeBytes64()); }
  void Seek(int64_t frame) override { position_ = frame; }

private:
  LSharedReadFile file_;
  int64_t position_ = 0;
};

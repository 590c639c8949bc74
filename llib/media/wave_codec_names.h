// The registered names of the WAVE format tags, for the message that names the codec a
// file needs: the table WaveCodecs in ascending tag order, row 0 ("Microsoft Unknown Wave
// Format") also standing for every tag it lacks, and the format block of a file.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/media/wave_riff.h"

struct LWaveCodecName {
  uint16_t tag;
  const char* name;
};

constexpr int uNumWaveCodecs = 248;
extern const LWaveCodecName WaveCodecs[uNumWaveCodecs];

// The format block of a WAVE file, found as the reader finds it; an extensible block keeps
// its tag 0xFFFE.
class LWaveFormatEx {
public:
  // Drops the block held; true when one was loaded and its tag, channels and rate are all
  // other than 0.
  bool Load(const char* path);
  const LWaveFormatBlock* Get() const { return block_.get(); }

private:
  std::unique_ptr<LWaveFormatBlock> block_;
};

// The name of the file's format tag, into a 260-byte buffer.
void LGetWaveFileCodecName(char* name, const char* path);

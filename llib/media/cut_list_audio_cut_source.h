// Reads a numbered working file of the tank (".aud": frames of 32-bit samples) at a gain.
// Before the file's start and beyond its end it reads silence, and a file that cannot be
// opened is all silence.
#pragma once

#include "llib/media/audio_cut_tank.h"
#include "llib/media/sound_source.h"
#include "llib/unix/open_file.h"

class LCutListAudioCutSource : public LSoundSourceBase {
public:
  // gain: Q24, 16777216 = unity.
  LCutListAudioCutSource(LAudioCutRef number, int sampleRate, unsigned char channels, int32_t gain);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return fileFrame_ + pending_; }
  // Follows the file while it grows.
  int64_t GetEndSample() override;
  void Seek(int64_t frame) override;

private:
  LSharedReadFile file_;
  int64_t frameBytes_;
  int32_t gain_;  // 512 = unity
  int64_t fileFrame_ = 0;
  // Frames read or sought beyond the file: negative before its start, positive past its end.
  int64_t pending_ = 0;
};

// Compressed segmented voice files (".moh"): decoded whole when opened, each segment into
// a temporary file of 16-bit samples of its own, and played back to back as 11025 Hz
// mono. The temporary files go when the source is released.
#pragma once

#include <string>
#include <vector>

#include "llib/media/sound_source.h"

class LMOHSource : public LSoundSourceBase {
public:
  // Never fails: a file without a full header gives an empty source.
  static LSoundSource OpenSource(const char* path);

  LMOHSource(const LSoundSource& segments, std::vector<std::string> files);
  ~LMOHSource() override;

  void Read(int* buffer, int frames) override { segments_.Get()->Read(buffer, frames); }
  int64_t GetPositionSample() override { return segments_.GetPositionSample(); }
  int64_t GetEndSample() override { return segments_.GetEndSample(); }
  void Seek(int64_t frame) override { segments_.SeekSample(frame); }

private:
  LSoundSource segments_;
  std::vector<std::string> files_;
};

// A WAVE source whose file is deleted when its last handle is let go: the opener of sound
// files reads every temporary file it decodes into through one. The file goes also when it
// failed to open as WAVE. While the source lives it holds a shared lock on its file, which
// tells other openers that the name is in use.
#pragma once

#include <string>

#include "llib/media/sound_source.h"

class LWavSourceDeleteWhenClosed : public LSoundSourceBase {
public:
  // Reports the inner source's rate, channels and error code.
  LWavSourceDeleteWhenClosed(const LSoundSource& inner, const char* path);
  // Closes the inner source first, so the file is no longer open, then deletes it.
  ~LWavSourceDeleteWhenClosed() override;

  void Read(int* buffer, int frames) override { inner_.Get()->Read(buffer, frames); }
  int64_t GetPositionSample() override { return inner_.GetPositionSample(); }
  int64_t GetEndSample() override { return inner_.GetEndSample(); }
  void Seek(int64_t frame) override { inner_.SeekSample(frame); }
  bool IsStreaming() override { return inner_.IsStreaming(); }
  void WaitForStreamingData(int milliseconds) override {
    inner_.WaitForStreamingData(milliseconds);
  }

private:
  LSoundSource inner_;
  std::string path_;
  int fd_ = -1;
};

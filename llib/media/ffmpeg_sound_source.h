// LFFMPEGSoundSourceBase: the decoded sound of a media file as a streaming sound
// source: a thin handle over the file's decoding manager. Its end grows as the
// manager reads ahead; it is repositioned by the video source's seek, so its own
// Seek only restarts its count.
#pragma once

#include "llib/media/ffmpeg_source_manager_base.h"
#include "llib/media/sound_source.h"

class LFFMPEGSoundSourceBase : public LSoundSourceBase {
public:
  LFFMPEGSoundSourceBase(const LFFMPEGManagerHandle& manager, int sampleRate, unsigned char channels);
  ~LFFMPEGSoundSourceBase() override;

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override { return position_; }
  int64_t GetEndSample() override;
  // Any frame: the count starts again from 0.
  void Seek(int64_t frame) override;
  bool IsStreaming() override;

private:
  LFFMPEGManagerHandle handle_;
  LFFMPEGSourceManagerBase* manager_;
  int64_t position_ = 0;
};

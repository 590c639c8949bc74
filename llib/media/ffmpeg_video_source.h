// LFFMPEGVideoSourceBase: the decoded video of a media file as an ordinary video
// source: a thin handle over the file's decoding manager, which does the work.
// Frames come without copying; their stores keep the decoded pictures alive.
#pragma once

#include "llib/media/ffmpeg_source_manager_video_base.h"
#include "llib/media/video_source.h"

class LFFMPEGVideoSourceBase : public LVideoSourceBase {
public:
  LFFMPEGVideoSourceBase(const LFFMPEGManagerHandle& manager, int lengthMs);
  ~LFFMPEGVideoSourceBase() override;

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override;

  LFFMPEGSourceManagerVideoBase& GetManager() const { return *manager_.Get(); }

private:
  friend class LFFMPEGSourceManagerVideoBase;
  void SetAnnouncedFormat(const LVideoFormat& announced) { format = announced; }
  void SetLength(int lengthMs) { length = lengthMs; }

  LFFMPEGManagerHandle manager_;
};

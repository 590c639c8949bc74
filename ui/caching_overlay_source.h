// QMCachingOverlaySource: what a preview shows while its frames cannot be read in time:
// the program's placeholder picture (716) stretched to the engine's format, at every
// position and without end. Without the picture the source is in error with code 2.
#pragma once

#include "llib/graphics/image_buffer.h"
#include "llib/media/video_source.h"

class QMCachingOverlaySource : public LVideoSourceBase {
public:
  static constexpr int kPicture = 716;

  explicit QMCachingOverlaySource(const LVideoFormat& sourceFormat);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int) override { return true; }
  bool IsEnd() override { return false; }

private:
  LImageBuffer picture_;
  LImageBuffer stretched_;
};

// LSwscaleSource: frames scaled and converted by the library scaler (bicubic) into
// a target format. Without stretching the picture keeps its proportions and sits
// centred in the target frame between black bars. A pixel format the library has no
// counterpart for, or a scaler the library will not give, puts the stage in error 2.
#pragma once

#include "llib/media/ffmpeg_types.h"
#include "llib/media/video_source.h"

class LSwscaleSource : public LVideoProcessSourceBase {
public:
  LSwscaleSource(const LVideoSource& source, const LVideoFormat& target, bool stretch);
  ~LSwscaleSource() override;

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  SwsContext* scaler_ = nullptr;  // null when frames pass as they are
  AVPixelFormat sourceFormat_ = AV_PIX_FMT_NONE;
  AVPixelFormat targetFormat_ = AV_PIX_FMT_NONE;
  int innerWidth_ = 0, innerHeight_ = 0;
  int left_ = 0, top_ = 0;  // of the inner picture in the target frame
  LVideoFrame input_;
};

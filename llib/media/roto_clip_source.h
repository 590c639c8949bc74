// LRotoClipSource: every frame turned clockwise by a multiple of 90 degrees and cut
// to a rectangle of the turned frame (all zeros: the whole turned frame). The
// display aspect ratio goes: the turned frame is shown with square pixels.
#pragma once

#include "llib/gen/rectangle.h"
#include "llib/graphics/image_rotate.h"
#include "llib/media/video_image_stage.h"

class LRotoClipSource : public LVideoImageProcessSource {
public:
  // A source without a valid format gives a stage in error 2.
  LRotoClipSource(const LVideoSource& source, int angle, const LRectangle& rect);

protected:
  // False for a packed pixel format the step cannot take.
  bool ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                    const LImageBuffer& source) override;

private:
  LImgProRotoClipYUV420P step_;
};

/*
 * Produces frames of one colour on a clock of its own. Each read takes the position from the
 * running time, or 0 in single-frame mode, then sizes the frame and fills it. Seek resets the
 * state that reads advance.
 */
#include "llib/media/blank_frame_alpha_source.h"

#include "llib/gen/rounding.h"
#include "llib/graphics/blank_image.h"
#include "llib/media/video_frame_duration.h"

LBlankFrameAlphaSource::LBlankFrameAlphaSource(const LVideoFormat& videoFormat,
                                               const LGuiColorAlpha& colour, int sourceLength,
                                               bool singleFrame)
    : colour_(colour), singleFrame_(singleFrame) {
  format = videoFormat;
  length = sourceLength;
  const double duration = LGetVideoFrameDuration(format.frameRate);
  // Without a positive period the time would never move and no end would come.
  frameDuration_ = duration > 0 ? duration : 1000.0 / 30;
  if (!format.IsValid()) SetError(kLVideoErrorNoSource);
}

bool LBlankFrameAlphaSource::ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) {
  if (singleFrame_) {
    // The end is noted by the refused read, not by the one that delivers the frame.
    if (delivered_) {
      ended_ = true;
      return false;
    }
    delivered_ = true;
    position = 0;
  } else {
    // The running time keeps its fraction, so truncation does not add up: at 30 fps the positions
    // are 0, 33, 66, 100.
    position = LTruncateToInt(time_);
    time_ += frameDuration_;
  }
  frame.SetFrame(format.imageFormat, position);
  if (!frame.IsValid()) return false;
  LCreateBlankImage(frame.image, colour_);
  return true;
}

bool LBlankFrameAlphaSource::Seek(int target) {
  ended_ = false;
  if (singleFrame_) {
    position = 0;
    delivered_ = false;
  } else {
    position = target;
    time_ = target;
  }
  return true;
}

LVideoSource LOpenTransparentSource(const LVideoFormat& format, int length, bool singleFrame) {
  return LVideoSource(
      new LBlankFrameAlphaSource(format, LGuiColorAlpha(0, 0, 0, 0), length, singleFrame));
}

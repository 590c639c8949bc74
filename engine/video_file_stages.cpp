/*
 * Wraps a video source in further sources, each pulling a frame from its input when it is read.
 * The two classes read into a frame of their own and fill the caller's from it, except that input
 * which is already top-down goes straight through. The functions that return a source read no
 * frames; they only connect library stages, sized from the input's format where needed.
 */
#include "engine/video_file_stages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/gen/rectangle.h"
#include "llib/media/roto_clip_source.h"
#include "llib/media/video_fix_aspect.h"
#include "llib/media/video_frame_duration.h"
#include "llib/media/video_resize_canvas.h"
#include "llib/media/video_source_flip.h"
#include "project/frame_size.h"

QMUnflipSource::QMUnflipSource(const LVideoSource& source) : LVideoProcessSourceBase(source) {
  const LImageFormat& in = source.GetFormat().imageFormat;
  format.imageFormat = LImageFormat(in.pf, in.width, in.height, false);
}

bool QMUnflipSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (!input.GetFormat().imageFormat.bottomUp) return input.ReadFrame(process, frame, timeout);
  if (!input.ReadFrame(process, frame_, timeout)) return false;
  frame.SetFrame(format.imageFormat, frame_.position);
  if (!frame.IsValid()) return false;
  frame.flags = frame_.flags;
  const uint64_t rowBytes = format.imageFormat.GetRowBytes();
  const int rows = std::min(frame.image.GetHeight(), frame_.image.GetHeight());
  // Copying row y to row y turns the image upright because GetPictureRow counts from the top of
  // the picture in both frames. Going row by row also lets their strides differ.
  for (int y = 0; y < rows; ++y)
    std::memcpy(frame.image.GetPictureRow(y), frame_.image.GetPictureRow(y), size_t(rowBytes));
  return true;
}

QMVideoSourceFrameCopy::QMVideoSourceFrameCopy(const LVideoSource& source) : LVideoProcessSourceBase(source) {}

bool QMVideoSourceFrameCopy::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (!input.ReadFrame(process, frame_, timeout)) return false;
  frame.CopyFrom(frame_);
  return frame.IsValid();
}

LVideoSource QMFlipSource(const LVideoSource& source, bool horizontal, bool vertical) {
  return LVideoSource(new LVideoSourceFlip(source, horizontal, vertical));
}

LVideoSource QMFixAspect(const LVideoSource& source, const LAspectRatio& stretch, const LAspectRatio& crop) {
  LVideoSource stretched = LQMFixAspect::OpenSource(source, stretch, true);
  // A failed stretch goes back as it is, so the caller still sees its error.
  if (crop.num == 0 || crop.den == 0 || stretched.Error()) return stretched;
  int width = stretched.GetFormat().imageFormat.width;
  int height = stretched.GetFormat().imageFormat.height;
  QMGetCroppedFrameSize(width, height, crop);
  return LQMResizeCanvas::OpenSource(stretched, width, height);
}

LVideoSource QMRotateSource(const LVideoSource& source, int rotation) {
  if (rotation % 360 == 0) return source;
  int width = source.GetFormat().imageFormat.width;
  int height = source.GetFormat().imageFormat.height;
  // A quarter turn swaps the sides: 1920x1080 turned by 90, 270 or -90 becomes 1080x1920, while
  // 180 keeps it.
  if (rotation % 180 != 0) std::swap(width, height);
  LVideoSource turned(new LRotoClipSource(source, rotation, LRectangle(0, 0, width, height)));
  return turned.Error() ? LVideoSource() : turned;
}

int LGetVideoTimeStamp(int ms, double frameRate) {
  if (std::fabs(frameRate) < 0x1p-52) frameRate = 30.0;
  // Adding 0.5 before the cast rounds: with 40 ms frames, 59 ms is 1.475 and gives frame 1, 60 ms
  // is 1.5 and gives frame 2.
  return int(double(ms) / LGetVideoFrameDuration(frameRate) + 0.5);
}

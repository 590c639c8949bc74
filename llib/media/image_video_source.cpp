/*
 * Holds one picture and hands out a copy of it for each frame. Both constructors fill the picture
 * first and then call Start, which sets the error or the format and length. ReadFrame derives the
 * time from a frame counter that Seek sets anew.
 */
#include "llib/media/image_video_source.h"

#include "llib/graphics/image.h"

LImageVideoSourceBase::LImageVideoSourceBase(const char* path, double frameRate, int lengthMs) {
  LImage::Load(image_, path, 3000);
  Start(frameRate, lengthMs);
}

LImageVideoSourceBase::LImageVideoSourceBase(const LImageBuffer& image, double frameRate,
                                             int lengthMs) {
  if (image.IsValid()) {
    LImageFormat layout = image.GetFormat();
    layout.planesByReference = 0;
    layout.SetDefaultAlignment();
    image_.AllocateNewBuffer(layout);
    LImageBufferCopy(image_, image);
  }
  Start(frameRate, lengthMs);
}

void LImageVideoSourceBase::Start(double frameRate, int lengthMs) {
  // Load's result is not looked at by the constructor; a failed load shows here as an invalid
  // picture.
  if (!image_.IsValid()) {
    image_.Destroy();
    SetError(2);
    return;
  }
  format = LVideoFormat(image_.GetFormat(), frameRate > 0 ? frameRate : 30.0, LAspectRatio());
  length = lengthMs;
}

bool LImageVideoSourceBase::ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) {
  if (Error()) return false;
  // Computed from the counter and rounded, so errors do not add up: at 30 fps the frames fall at
  // 0, 33, 67 and 100.
  const int32_t at = int32_t(double(nextFrame_) * 1000.0 / format.frameRate + 0.5);
  if (at >= length) ended_ = true;
  if (ended_) return false;
  frame.SetFrame(format.imageFormat, at);
  if (!frame.IsValid()) return false;
  LImageBufferCopy(frame.image, image_);
  position = at;
  ++nextFrame_;
  return true;
}

bool LImageVideoSourceBase::Seek(int target) {
  if (Error()) return false;
  ended_ = false;
  // Cut to the frame under way: 50 ms at 25 fps is 1.25, so frame 1 at 40 ms comes next. Until it
  // is read, the position is the target itself.
  nextFrame_ = target > 0 ? int32_t(double(target) * format.frameRate / 1000.0) : 0;
  position = target;
  return true;
}

LVideoSource LOpenStillFrameSource(const char* path, int lengthMs) {
  return LVideoSource(new LImageVideoSourceBase(path, 1.0, lengthMs));
}

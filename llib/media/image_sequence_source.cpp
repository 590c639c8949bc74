/*
 * Plays a list of picture files as video by keeping an exact time and mapping its truncated value
 * to an image. The constructor loads the first image to fix the format and size; ReadFrame steps
 * the time, finds the image, has it decoded if it is not the one held, and copies or converts it
 * into the frame. Seek only resets the time, and the next read does the loading.
 */
#include "llib/media/image_sequence_source.h"

#include <utility>

#include "llib/graphics/image.h"
#include "llib/graphics/pixel_format_convert.h"

LImageSequenceSource::LImageSequenceSource(std::vector<std::string> images, double frameRate)
    : images_(std::move(images)) {
  // Written as a negation so that a NaN rate is refused too.
  if (images_.empty() || !(frameRate > 0)) {
    SetError(2);
    return;
  }
  frameDuration_ = 1000.0 / frameRate;
  length = int32_t(double(images_.size()) * frameDuration_);
  if (!LoadImage(images_.front(), kLoadTimeout)) {
    SetError(2);
    return;
  }
  LImageFormat layout = loaded_.GetFormat();
  layout.planesByReference = 0;
  layout.SetDefaultAlignment();
  format = LVideoFormat(layout, frameRate, LAspectRatio());
}

bool LImageSequenceSource::LoadImage(const std::string& path, unsigned timeout) {
  if (path == loadedPath_ && loaded_.IsValid()) return true;
  // Cleared before the attempt, so a failed load cannot later pass for a held image.
  loadedPath_.clear();
  ++loads_;
  if (LImage::Load(loaded_, path.c_str(), timeout) == 0 || !loaded_.IsValid()) {
    loaded_.Destroy();
    return false;
  }
  loadedPath_ = path;
  if (expectedWidth_ < 0) {
    expectedWidth_ = loaded_.GetWidth();
    expectedHeight_ = loaded_.GetHeight();
  }
  return true;
}

// The first image whose running end, truncated, lies past the position; the last one at L.
int LImageSequenceSource::ImageIndexAt(int position) const {
  double end = 0;
  for (size_t i = 0; i < images_.size(); ++i) {
    end += frameDuration_;
    // Ends are truncated like the positions. At 30 fps the second frame, at 33.33 ms, reads as 33,
    // and the first end is also 33, so the second image is chosen.
    if (int64_t(end) > position) return int(i);
  }
  return int(images_.size()) - 1;
}

bool LImageSequenceSource::ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned timeout) {
  if (Error() || ended_) return false;
  // The time moves before anything can fail, so a bad image costs one frame and the next read goes
  // on after it. The first read, and the first after a seek, stay where they are.
  if (advance_) exactPosition_ += frameDuration_;
  advance_ = true;
  const int at = int(exactPosition_);
  // A frame exactly at the length is still given; only one past it ends the sequence.
  if (at > length) {
    ended_ = true;
    return false;
  }
  if (!LoadImage(images_[size_t(ImageIndexAt(at))], timeout)) return false;
  if (loaded_.GetWidth() != expectedWidth_ || loaded_.GetHeight() != expectedHeight_) return false;
  frame.SetFrame(format.imageFormat, at);
  if (!frame.IsValid()) return false;
  if (loaded_.GetPixelFormat() == format.imageFormat.pf)
    LImageBufferCopy(frame.image, loaded_);
  else
    LConvertPixelFormat(frame.image, loaded_);
  position = at;
  return true;
}

bool LImageSequenceSource::Seek(int target) {
  if (Error()) return false;
  // Goes down to a frame start: at 25 fps, 50 / 40 is cut to 1, giving 40.
  exactPosition_ = double(int64_t(double(target) / frameDuration_)) * frameDuration_;
  position = int32_t(exactPosition_);
  ended_ = false;
  advance_ = false;
  return true;
}

const char* LImageSequenceSource::GetImagePathFromPosition(int position) const {
  if (images_.empty() || position > length) return nullptr;
  return images_[size_t(ImageIndexAt(position < 0 ? 0 : position))].c_str();
}

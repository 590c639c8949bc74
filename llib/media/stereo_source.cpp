#include "llib/media/stereo_source.h"

#include "llib/graphics/image.h"
#include "llib/media/pixel_format_converter_video.h"

namespace {

LVideoSource AsBGRA(const LVideoSource& source) {
  if (source.GetFormat().imageFormat.pf == LPF_B8G8R8A8) return source;
  return LQMConvertPixelFormat::OpenSource(source, LPF_B8G8R8A8);
}

// The size one view has inside a frame of the layout.
void ViewSize(const LImageFormat& frame, stereoformat_t layout, int& width, int& height) {
  width = frame.width / (LStereoIsSideBySide(layout) ? 2 : 1);
  height = frame.height / (LStereoIsOverUnder(layout) ? 2 : 1);
}

// Resized views when they do not fill their part of the output, as stretched input gives.
bool FitView(LImageBuffer& view, int width, int height) {
  if (view.GetWidth() == width && view.GetHeight() == height) return true;
  LImageBuffer resized;
  LImage::Resize(view, resized, width, height, false, LImage::kResizeNearest);
  if (!resized.IsValid()) return false;
  view.Assign(resized);
  return true;
}

}  // namespace

LQMStereo::LQMStereo(const LVideoSource& source, stereoformat_t input, stereoformat_t output, bool stretch)
    : LVideoProcessSourceBase(AsBGRA(source)), stretch_(stretch) {
  inputFormat = input;
  outputFormat = output;
  if (stretch || input == output) return;
  LImageFormat& image = format.imageFormat;
  if (LStereoIsSideBySide(input)) image.width /= 2;
  if (LStereoIsOverUnder(input)) image.height /= 2;
  if (LStereoIsSideBySide(output)) image.width *= 2;
  if (LStereoIsOverUnder(output)) image.height *= 2;
  image.SetDefaultAlignment();
  format.aspectRatio = LAspectRatio(image.width, image.height);
  format.aspectRatio.Simplify();
}

bool LQMStereo::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  LVideoFrame read;
  if (!LVideoProcessSourceBase::ReadFrame(process, read, timeout)) return false;
  LImageBuffer left, right;
  if (LStereoIsFlat(inputFormat)) {
    // The first frame (and the first after a seek) is its own previous one: reading on to
    // the next would show the second frame at the first one's time.
    if (!previous_.IsValid()) previous_.CopyFrom(read);
    if (!ReadLeftRight(read.image, previous_.image, left, right)) return false;
    previous_.CopyFrom(read);
  } else if (!ReadLeftRight(read.image, left, right)) {
    return false;
  }
  int viewWidth = 0, viewHeight = 0;
  ViewSize(format.imageFormat, outputFormat, viewWidth, viewHeight);
  if (!FitView(left, viewWidth, viewHeight) || !FitView(right, viewWidth, viewHeight)) return false;
  frame.SetFrame(format.imageFormat, read.position);
  frame.flags = 0;
  if (!frame.IsValid() || !MultiplexBuffers(frame.image, left, right)) return false;
  position = read.position;
  return true;
}

bool LQMStereo::Seek(int target) {
  if (!input.Seek(target)) return false;
  previous_.image.Destroy();
  return true;
}

/*
 * Centres frames on a canvas by cutting a window out of them. Each constructor computes that
 * window once, keeps it in step_ and then changes format to the new size; frames afterwards go
 * through Place with the same step. For the source the requested size is the canvas, for the sink
 * it is the picture and the inner sink's size is the canvas.
 */
#include "llib/media/video_resize_canvas.h"

#include "llib/graphics/blank_image.h"

namespace {

// The window of a picture of size (pw, ph) that a canvas of (cw, ch) shows, centred;
// negative corners put bars around the picture.
LRectangle CentredWindow(int pw, int ph, int cw, int ch) {
  // Each half is truncated before subtracting: a width of 5 on a canvas of 8 gives 2 - 4 = -2, so
  // the picture has two bar columns on its left and one on its right.
  const int left = pw / 2 - cw / 2, top = ph / 2 - ch / 2;
  return LRectangle(left, top, left + cw, top + ch);
}

void Place(LImageBuffer& destination, const LImageBuffer& source,
           const LImgProRotoClipYUV420P& step) {
  if (LPixelFormatIsPlanar420(source.GetPixelFormat())) {
    step.ProcessImage(destination, source);
  } else if (step.roto.ProcessImage(destination, source) != kLProcessCompleted) {
    LCreateBlankImage(destination, LGuiColorAlpha(0, 0, 0, 0));
  }
}

}  // namespace

LVideoResizeSource::LVideoResizeSource(const LVideoSource& source, int width, int height)
    : LVideoImageProcessSource(source),
      step_(0, CentredWindow(source.GetFormat().imageFormat.width,
                             source.GetFormat().imageFormat.height, width, height)) {
  format.imageFormat = LImageFormatAtSize(format.imageFormat, width, height);
  // An input already in error keeps its own code; only a size that makes the format invalid sets
  // one here.
  if (!source.Error() && !format.IsValid()) SetError(2);
}

bool LVideoResizeSource::ProcessImage(LProcessInterface&, LImageBuffer& destination,
                                      const LImageBuffer& source) {
  Place(destination, source, step_);
  return true;
}

LVideoResizeSink::LVideoResizeSink(int width, int height, const LVideoSink& sink)
    : LVideoImageProcessSink(sink),
      step_(0, CentredWindow(width, height, sink.GetFormat().imageFormat.width,
                             sink.GetFormat().imageFormat.height)) {
  format.imageFormat = LImageFormatAtSize(format.imageFormat, width, height);
  if (!sink.Error() && !format.IsValid()) errorCode = kLVideoErrorSink;
}

bool LVideoResizeSink::ProcessImage(LImageBuffer& destination, const LImageBuffer& source) {
  Place(destination, source, step_);
  return true;
}

LVideoSource LQMResizeCanvas::OpenSource(const LVideoSource& source, int width, int height) {
  return LOpenSizeStage<LVideoResizeSource>(source, width, height);
}

LVideoSink LQMResizeCanvas::OpenSink(int width, int height, const LVideoSink& sink) {
  return LOpenSizeStage<LVideoResizeSink>(width, height, sink);
}

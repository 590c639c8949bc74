/*
 * Settles the output format once in the constructor, then turns and cuts each frame with the same
 * step.
 */
#include "llib/media/roto_clip_source.h"

LRotoClipSource::LRotoClipSource(const LVideoSource& source, int angle, const LRectangle& rect)
    : LVideoImageProcessSource(source), step_(angle, rect) {
  LImageFormat in = format.imageFormat;
  if (!in.IsValid()) {
    SetError(2);
    return;
  }
  if (rect == LRectangle()) {
    // A quarter turn swaps the sides: 1920 x 1080 at 90 degrees gives a rectangle of 1080 x 1920.
    const bool turned = step_.roto.GetAngle() % 180 != 0;
    step_.roto.SetRect(
        LRectangle(0, 0, turned ? in.height : in.width, turned ? in.width : in.height));
  }
  int width, height;
  step_.roto.GetOutputDimensions(width, height);
  format.imageFormat = LImageFormatAtSize(in, width, height);
  if (format.aspectRatio.num != 0 && format.aspectRatio.den != 0)
    format.aspectRatio = LAspectRatio();
  if (!format.IsValid()) SetError(2);
}

bool LRotoClipSource::ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                                   const LImageBuffer& source) {
  // Planar 4:2:0 goes through the step itself, other formats through its roto member alone, where
  // a cancelled run also gives false.
  if (LPixelFormatIsPlanar420(source.GetPixelFormat())) {
    step_.ProcessImage(destination, source);
    return true;
  }
  return LApplyImageProcess(destination, source, step_.roto, process) == kLProcessCompleted;
}

/*
 * Loads and stretches the picture once in the constructor; ReadFrame then just converts that copy
 * into the caller's frame. If loading or allocation fails, the source is in error and ReadFrame
 * returns false.
 */
#include "ui/caching_overlay_source.h"

#include <climits>

#include "llib/graphics/image.h"
#include "llib/graphics/pixel_format_convert.h"

QMCachingOverlaySource::QMCachingOverlaySource(const LVideoFormat& sourceFormat) {
  format = sourceFormat;
  length = INT_MAX;
  const LImageFormat& size = sourceFormat.imageFormat;
  if (!LImage::LoadResource(picture_, kPicture, LImage::kEncodingPNG)) {
    SetError(2);
    return;
  }
  LImage::New(stretched_, size.width, size.height, LPF_B8G8R8A8);
  if (!stretched_.IsValid()) {
    SetError(2);
    return;
  }
  LImage::Resize(picture_, stretched_, size.width, size.height, false, LImage::kResizeBilinear);
}

bool QMCachingOverlaySource::ReadFrame(LProcessInterface&, LVideoFrame& frame, unsigned) {
  if (Error() || !stretched_.IsValid()) return false;
  frame.SetFrame(format.imageFormat, 0);
  if (!frame.IsValid()) return false;
  // The stretched copy is B8G8R8A8, while the frame has the engine's pixel format, hence a
  // conversion.
  LConvertPixelFormat(frame.image, stretched_);
  position = 0;
  return true;
}

/*
 * Scales frames with a scaler chosen by pixel format. The stage constructors only put the new size
 * into format; the work is done frame by frame in LVideoScaleBiImage, which returns nothing and
 * blanks a picture whose scaler reports failure. LQMScaleBi decides which stage, if any, goes
 * around the given source or sink.
 */
#include "llib/media/video_scale_bi.h"

#include "llib/graphics/blank_image.h"
#include "llib/graphics/image_scale.h"
#include "llib/graphics/image_scale_fast.h"
#include "llib/graphics/image_scale_yuv.h"
#include "llib/media/swscale_source.h"
#include "llib/unix/process_interface_void.h"

void LVideoScaleBiImage(LImageBuffer& destination, const LImageBuffer& source) {
  bool done = true;
  if (LPixelFormatIsPlanar420(source.GetPixelFormat())) {
    LImgProScaleBiYUV420P().ProcessImage(destination, source);
  } else if (source.GetPixelFormat() == LPF_B8G8R8A8) {
    done = LImgProScaleBiFast().ScaleBiB8G8R8A8(destination, source);
  } else {
    LProcessInterfaceVoid process;
    done = LApplyImageProcess(destination, source, LImgProScaleBi(), process) == kLProcessCompleted;
  }
  if (!done) LCreateBlankImage(destination, LGuiColorAlpha(0, 0, 0, 0));
}

LVideoScaleBiSource::LVideoScaleBiSource(const LVideoSource& source, int width, int height)
    : LVideoImageProcessSource(source) {
  format.imageFormat = LImageFormatAtSize(format.imageFormat, width, height);
  // The input's own error takes precedence; code 2 is for a size that gives no valid format.
  if (!source.Error() && !format.IsValid()) SetError(2);
}

LVideoScaleBiSink::LVideoScaleBiSink(int width, int height, const LVideoSink& sink)
    : LVideoImageProcessSink(sink) {
  format.imageFormat = LImageFormatAtSize(format.imageFormat, width, height);
  if (!sink.Error() && !format.IsValid()) errorCode = kLVideoErrorSink;
}

LVideoSource LQMScaleBi::OpenSource(const LVideoSource& source, int width, int height,
                                    bool useLibraryScaler) {
  // An input that is in error or already has the size skips the library scaler, leaving
  // LOpenSizeStage to return the empty handle or the input itself.
  if (useLibraryScaler && !source.Error() &&
      !LVideoFormatHasSize(source.GetFormat(), width, height)) {
    LVideoFormat target = source.GetFormat();
    target.imageFormat = LImageFormatAtSize(target.imageFormat, width, height);
    LVideoSource scaled(new LSwscaleSource(source, target, true));
    // If the library scaler cannot open, control falls through to the stage below, so asking for
    // it is a preference and not a condition.
    if (!scaled.Error()) return scaled;
  }
  return LOpenSizeStage<LVideoScaleBiSource>(source, width, height);
}

LVideoSink LQMScaleBi::OpenSink(int width, int height, const LVideoSink& sink) {
  return LOpenSizeStage<LVideoScaleBiSink>(width, height, sink);
}

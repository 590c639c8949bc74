/*
 * Scales and converts frames to a target format with the library scaler. The constructor settles
 * the inner picture's size and place and ends in one of three states: an error, no scaler because
 * the formats already agree, or a scaler. ReadFrame follows that state: it refuses, passes the
 * input's frame on, or scales the input's frame into the target between cleared bars.
 */
#include "llib/media/swscale_source.h"

#include "llib/graphics/blank_image.h"
#include "llib/graphics/inscribe_rect.h"
#include "llib/media/ffmpeg_shims.h"
#include "llib/media/ffmpeg_source_manager_video_base.h"

namespace {

// The library's view of an image: plane pointers and strides, rows in picture order,
// starting at pixel (x, y) of the picture.
struct Planes {
  uint8_t* data[4] = {};
  int stride[4] = {};

  Planes(LImageBuffer& image, int x, int y) {
    stride[0] = image.GetPictureStride();
    if (LPixelFormatIsPlanar420(image.GetPixelFormat())) {
      data[0] = image.GetPictureRow(y) + x;
      stride[1] = int(image.GetStrideU());
      stride[2] = int(image.GetStrideV());
      // Chroma planes have half the rows and columns, so a picture placed at row 86 starts at
      // chroma row 43.
      data[1] = image.GetFirstScanLineU() + ptrdiff_t(y / 2) * stride[1] + x / 2;
      data[2] = image.GetFirstScanLineV() + ptrdiff_t(y / 2) * stride[2] + x / 2;
    } else {
      const int bytesPerPixel = int(LPixelFormatBitsPerPixel(image.GetPixelFormat()) / 8);
      // YUYV pixels come in pairs.
      if (image.GetPixelFormat() == LPF_YUYV422) x &= ~1;
      data[0] = image.GetPictureRow(y) + ptrdiff_t(x) * bytesPerPixel;
    }
  }
};

}  // namespace

LSwscaleSource::LSwscaleSource(const LVideoSource& source, const LVideoFormat& target, bool stretch)
    : LVideoProcessSourceBase(source) {
  const LVideoFormat in = source.GetFormat();
  format = target;
  if (source.Error()) return;
  const LImageFormat& s = in.imageFormat;
  const LImageFormat& t = target.imageFormat;
  if (!t.IsValid() || !s.IsValid()) {
    SetError(2);
    return;
  }
  // With no scaler and no error set, ReadFrame hands the input's frames through. A difference in
  // aspect ratio alone is enough to need a scaler.
  if (s.pf == t.pf && s.width == t.width && s.height == t.height &&
      in.aspectRatio == target.aspectRatio)
    return;
  innerWidth_ = t.width;
  innerHeight_ = t.height;
  if (!stretch) LInscribeRect(s.width, s.height, t.width, t.height, innerWidth_, innerHeight_);
  // 1920 x 1080 into 720 x 576 gives an inner picture of 720 x 405, so top_ is 288 - 202 = 86 and
  // left_ is 0.
  left_ = t.width / 2 - innerWidth_ / 2;
  top_ = t.height / 2 - innerHeight_ / 2;
  sourceFormat_ = LFFMPEGPixelFormatFromImage(s.pf);
  targetFormat_ = LFFMPEGPixelFormatFromImage(t.pf);
  if (sourceFormat_ != AV_PIX_FMT_NONE && targetFormat_ != AV_PIX_FMT_NONE)
    scaler_ = lff::sws_getContext(s.width, s.height, sourceFormat_, innerWidth_, innerHeight_,
                                  targetFormat_, SWS_BICUBIC, nullptr, nullptr, nullptr);
  // Reached with a null scaler when either pixel format has no counterpart or the library refuses
  // the context.
  if (!scaler_) SetError(2);
}

LSwscaleSource::~LSwscaleSource() {
  if (scaler_) lff::sws_freeContext(scaler_);
}

bool LSwscaleSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (Error()) return false;
  if (!scaler_) return LVideoProcessSourceBase::ReadFrame(process, frame, timeout);
  if (!LVideoProcessSourceBase::ReadFrame(process, input_, timeout)) return false;
  // A stream that changes its size or pixel format on the way gets a scaler for the
  // frames it really delivers: the scaler reads as many rows as it was made for.
  const LImageFormat& got = input_.image.GetFormat();
  const AVPixelFormat gotFormat = LFFMPEGPixelFormatFromImage(got.pf);
  // Only this read fails; no error is set, so a later frame in a usable format can still be
  // scaled.
  if (gotFormat == AV_PIX_FMT_NONE) return false;
  // The call returns the same context while the parameters match, and otherwise frees it and makes
  // a new one, so the old pointer must not be used after it.
  scaler_ = lff::sws_getCachedContext(scaler_, got.width, got.height, gotFormat, innerWidth_,
                                      innerHeight_, targetFormat_, SWS_BICUBIC);
  if (!scaler_) {
    SetError(2);
    return false;
  }
  frame.SetFrame(format.imageFormat, input_.position);
  if (!frame.IsValid()) return false;
  const LImageFormat& out = format.imageFormat;
  // Only a picture smaller than the target leaves bars to clear; otherwise the scaler covers the
  // whole frame.
  if (innerWidth_ != out.width || innerHeight_ != out.height)
    LCreateBlankImage(frame.image, LGuiColorAlpha(0, 0, 0, 0));
  Planes from(input_.image, 0, 0), to(frame.image, left_, top_);
  lff::sws_scale(scaler_, from.data, from.stride, 0, got.height, to.data, to.stride);
  // Comes after the scaling, because from points into the input's picture.
  input_.ReleaseBorrowedPicture();
  return true;
}

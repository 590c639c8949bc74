/*
 * Decodes the colour JPEG into a BGRA frame, then settles the alpha from a second JPEG, as cleared
 * bars or as one value for the whole picture. Init must come first, as it fixes the size and makes
 * the decoder and the scratch pictures. DecodeFrame reuses yuv_ for colour and alpha in turn, so
 * calls on one object must not overlap.
 */
#include "engine/cache_video_decoder.h"

#include <algorithm>

#include "llib/graphics/pixel_format_convert.h"

namespace {

void SetAlphaOfRows(LImageBuffer& image, int32_t from, int32_t to, unsigned char alpha) {
  // The clamps allow a border larger than the picture: height 240 and border 300 give a start of
  // -60, which becomes 0.
  for (int32_t y = std::max(from, 0); y < std::min(to, image.GetHeight()); ++y) {
    unsigned char* pixel = image.GetPictureRow(y);
    for (int32_t x = 0; x < image.GetWidth(); ++x) pixel[4 * x + 3] = alpha;
  }
}

void SetAlphaOfColumns(LImageBuffer& image, int32_t count) {
  const int32_t width = image.GetWidth();
  count = std::min(count, width);
  for (int32_t y = 0; y < image.GetHeight(); ++y) {
    unsigned char* pixel = image.GetPictureRow(y);
    for (int32_t x = 0; x < count; ++x) {
      pixel[4 * x + 3] = 0;
      pixel[4 * (width - 1 - x) + 3] = 0;
    }
  }
}

}  // namespace

bool QMCacheVideoDecoder::Init(int width, int height) {
  if (width < 1 || height < 1) return false;
  width_ = width;
  height_ = height;
  yuv_.AllocateNewBuffer(LImageFormat(LPF_YUVJ420P, width, height));
  bgr_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8, width, height));
  decoder_.Assign(new QMJpegDecoder(width, height));
  return yuv_.IsValid() && bgr_.IsValid() && !decoder_->IsFailed();
}

bool QMCacheVideoDecoder::DecodeFrame(LVideoFrame& frame, const unsigned char* bytes, unsigned totalLength,
                                      unsigned alphaLength, int horizontalBorder, int verticalBorder) {
  // At least one byte of colour and one of alpha are needed. Before Init decoder_ is empty, and
  // the call fails here.
  if (!bytes || !decoder_ || alphaLength == 0 || alphaLength >= totalLength) return false;
  frame.SetFrame(LImageFormat(LPF_B8G8R8A8, width_, height_), frame.position);
  if (!frame.IsValid()) return false;
  auto fits = [this](const LImageBuffer& picture) {
    return picture.GetWidth() == width_ && picture.GetHeight() == height_;
  };
  // A damaged file may hold a picture of another size: it would not fill the frame.
  if (!decoder_->Decode(bytes, totalLength - alphaLength, yuv_) || !fits(yuv_)) return false;
  // Has to run before the alpha is decoded, which overwrites yuv_.
  LConvertPixelFormat(frame.image, yuv_);
  if (alphaLength >= 2) {
    if (!decoder_->Decode(bytes + totalLength - alphaLength, alphaLength, yuv_) || !fits(yuv_)) return false;
    LConvertPixelFormat(bgr_, yuv_);
    for (int32_t y = 0; y < height_; ++y) {
      const unsigned char* grey = bgr_.GetPictureRow(y);
      unsigned char* pixel = frame.image.GetPictureRow(y);
      // In a grey picture the three channels carry the same value, so the first one is enough.
      for (int32_t x = 0; x < width_; ++x) pixel[4 * x + 3] = grey[3 * x];
    }
  } else if (verticalBorder > 0) {
    // A vertical border takes precedence: when both are set, the side bars are not cleared.
    SetAlphaOfRows(frame.image, 0, verticalBorder, 0);
    SetAlphaOfRows(frame.image, height_ - verticalBorder, height_, 0);
  } else if (horizontalBorder > 0) {
    SetAlphaOfColumns(frame.image, horizontalBorder);
  } else if (bytes[totalLength - 1] != 255) {
    SetAlphaOfRows(frame.image, 0, height_, bytes[totalLength - 1]);
  }
  return true;
}

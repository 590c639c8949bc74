// QMCacheVideoDecoder: the stored bytes of one preview-cache frame (a colour JPEG and
// its alpha, one byte or a grey JPEG) back into a BGRA frame. Used by one source on one
// thread at a time.
#pragma once

#include "engine/jpeg_coder.h"
#include "llib/gen/owning_ptr.h"
#include "llib/media/video_frame.h"

class QMCacheVideoDecoder {
public:
  QMCacheVideoDecoder() = default;
  QMCacheVideoDecoder(const QMCacheVideoDecoder&) = delete;
  QMCacheVideoDecoder& operator=(const QMCacheVideoDecoder&) = delete;

  // False for a size below 1.
  bool Init(int width, int height);
  // totalLength bytes: the colour JPEG, then alphaLength bytes of alpha. The borders
  // (from the file's header) are bars whose alpha becomes 0 where the alpha is one byte.
  bool DecodeFrame(LVideoFrame& frame, const unsigned char* bytes, unsigned totalLength, unsigned alphaLength,
                   int horizontalBorder, int verticalBorder);

private:
  int width_ = -1;
  int height_ = -1;
  LPtr<QMJpegDecoder> decoder_;
  LImageBuffer yuv_;
  LImageBuffer bgr_;
};

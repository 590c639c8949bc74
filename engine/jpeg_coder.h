// QMJpegEncoder and QMJpegDecoder: baseline JPEG pictures of one size in full-range
// YUV 4:2:0, through the MJPEG codec of the FFmpeg libraries; the preview cache stores
// its frames so. A coder that could not be set up fails every call.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/graphics/image_buffer.h"
#include "llib/media/ffmpeg_types.h"

class QMJpegEncoderDecoderBase {
public:
  virtual ~QMJpegEncoderDecoderBase();
  QMJpegEncoderDecoderBase(const QMJpegEncoderDecoderBase&) = delete;
  QMJpegEncoderDecoderBase& operator=(const QMJpegEncoderDecoderBase&) = delete;

  bool IsFailed() const { return failed_ || !context_; }

protected:
  QMJpegEncoderDecoderBase(int width, int height) : width_(width), height_(height) {}
  // Finds the codec and opens a context of the picture size; options adds what one side sets.
  template <class Options>
  void Open(const AVCodec* codec, Options options);

  int width_;
  int height_;
  bool failed_ = false;
  AVCodecContext* context_ = nullptr;
  AVFrame* picture_ = nullptr;
  AVPacket* packet_ = nullptr;
};

class QMJpegEncoder : public QMJpegEncoderDecoderBase {
public:
  QMJpegEncoder(int width, int height);

  // A full-range YUV 4:2:0 image of the encoder's size into output; the bytes written,
  // 0 on failure (also for a picture that does not fit the capacity).
  int Encode(const LImageBuffer& image, unsigned char* output, unsigned capacity);
};

class QMJpegDecoder : public QMJpegEncoderDecoderBase {
public:
  QMJpegDecoder(int width, int height);

  // One picture from the bytes (decoding stops at its end); out becomes a view of the
  // decoded picture, full-range YUV 4:2:0 and top-down, valid until the next decode.
  bool Decode(const unsigned char* bytes, unsigned length, LImageBuffer& out);

private:
  LSizedArray<unsigned char> input_;
};

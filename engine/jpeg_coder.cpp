/*
 * Encodes and decodes single JPEG pictures in memory through FFmpeg's MJPEG codec. Both classes
 * share Open, which allocates the frame, packet and context once and marks the object as failed if
 * any step goes wrong. Encode and Decode then reuse these objects for each picture, so one object
 * must not serve two calls at the same time. A failure is reported by the return value: 0 bytes or
 * false.
 */
#include "engine/jpeg_coder.h"

#include <algorithm>
#include <cstring>

#include "llib/media/ffmpeg_codec_numbers.h"
#include "llib/media/ffmpeg_image_store.h"
#include "llib/media/ffmpeg_shims.h"

QMJpegEncoderDecoderBase::~QMJpegEncoderDecoderBase() {
  lff::av_packet_free(&packet_);
  lff::avcodec_free_frame(&picture_);
  lff::avcodec_free_context(&context_);
}

// The options callback runs just before the codec is opened, because encoder settings such as the
// quantiser range are read at that point.
template <class Options>
void QMJpegEncoderDecoderBase::Open(const AVCodec* codec, Options options) {
  picture_ = lff::avcodec_alloc_frame();
  packet_ = lff::av_packet_alloc();
  if (codec) context_ = lff::avcodec_alloc_context(codec);
  if (!codec || !picture_ || !packet_ || !context_ || width_ < 1 || height_ < 1) {
    failed_ = true;
    return;
  }
  AVCodecContext& c = *context_;
  c.width = width_;
  c.height = height_;
  c.pix_fmt = AV_PIX_FMT_YUVJ420P;
  c.time_base = AVRational{1, 25};
  // The rate buffer grows with the picture but has a floor: 32x32 gives 4096 and is raised to
  // 16384.
  c.rc_buffer_size = std::max(4 * width_ * height_, 16384);
  c.thread_count = 1;  // colour and alpha already run side by side
  options(c);
  if (lff::avcodec_open(context_, codec, nullptr) < 0) {
    lff::avcodec_free_context(&context_);
    failed_ = true;
  }
}

QMJpegEncoder::QMJpegEncoder(int width, int height) : QMJpegEncoderDecoderBase(width, height) {
  // Through the one table: the number 8 is another codec in today's numbering.
  Open(lff::avcodec_find_encoder(LFFMPEGCodecIDFromNumber(kLCodecMJPEG)), [](AVCodecContext& c) {
    // Makes each picture a key frame, so it can be decoded without the others.
    c.gop_size = 0;
    c.qmin = 1;
    c.qmax = 5;
    c.rc_max_rate = 50000000;
  });
}

int QMJpegEncoder::Encode(const LImageBuffer& image, unsigned char* output, unsigned capacity) {
  // The planes are handed over as they lie in memory, so size, pixel format and row order must
  // match the opened context exactly.
  if (IsFailed() || !output || !image.IsValid() || image.GetPixelFormat() != LPF_YUVJ420P ||
      image.GetWidth() != width_ || image.GetHeight() != height_ || image.IsBottomUp())
    return 0;
  AVFrame& p = *picture_;
  lff::av_frame_unref(picture_);
  p.format = AV_PIX_FMT_YUVJ420P;
  p.width = width_;
  p.height = height_;
  p.data[0] = const_cast<unsigned char*>(image.GetData());
  p.data[1] = const_cast<unsigned char*>(image.GetFirstScanLineU());
  p.data[2] = const_cast<unsigned char*>(image.GetFirstScanLineV());
  p.linesize[0] = int(image.GetRowStride());
  p.linesize[1] = int(image.GetStrideU());
  p.linesize[2] = int(image.GetStrideV());
  p.pict_type = AV_PICTURE_TYPE_I;
  int result = lff::avcodec_send_frame(context_, picture_);
  // The frame only lent the image's planes.
  for (auto*& plane : p.data) plane = nullptr;
  if (result < 0 || lff::avcodec_receive_packet(context_, packet_) < 0) return 0;
  int written = 0;
  // A picture larger than the caller's buffer is dropped whole and 0 is returned, since a cut JPEG
  // would be of no use.
  if (packet_->size > 0 && unsigned(packet_->size) <= capacity) {
    std::memcpy(output, packet_->data, size_t(packet_->size));
    written = packet_->size;
  }
  lff::av_free_packet(packet_);
  return written;
}

QMJpegDecoder::QMJpegDecoder(int width, int height) : QMJpegEncoderDecoderBase(width, height) {
  Open(lff::avcodec_find_decoder(LFFMPEGCodecIDFromNumber(kLCodecMJPEG)), [](AVCodecContext&) {});
}

bool QMJpegDecoder::Decode(const unsigned char* bytes, unsigned length, LImageBuffer& out) {
  if (IsFailed() || !bytes || length == 0) return false;
  // The decoder reads ahead in whole words: it must find zeros past the picture.
  const size_t padded = size_t(length) + AV_INPUT_BUFFER_PADDING_SIZE;
  // The buffer only grows and is kept between calls, so later pictures of similar size need no
  // allocation.
  if (input_.GetCapacity() < padded) {
    input_.SetArrayCapacityLarge(padded);
    if (!input_.GetData()) return false;
  }
  std::memcpy(input_.GetData(), bytes, length);
  std::memset(input_.GetData() + length, 0, AV_INPUT_BUFFER_PADDING_SIZE);
  packet_->data = input_.GetData();
  packet_->size = int(length);
  packet_->flags = AV_PKT_FLAG_KEY;
  int sent = lff::avcodec_send_packet(context_, packet_);
  // The packet only pointed at input_, which this object owns, so it is detached before anything
  // else can use or free it.
  packet_->data = nullptr;
  packet_->size = 0;
  lff::av_frame_unref(picture_);
  if (sent < 0 || lff::avcodec_receive_frame(context_, picture_) < 0) return false;
  AVFrame& p = *picture_;
  // Both 4:2:0 formats are accepted, and the result is labelled LPF_YUVJ420P in either case.
  if (p.width < 1 || p.height < 1 || p.linesize[0] <= 0 || p.linesize[1] <= 0 || p.linesize[2] <= 0 ||
      (p.format != AV_PIX_FMT_YUVJ420P && p.format != AV_PIX_FMT_YUV420P))
    return false;
  LImageFormat view(LPF_YUVJ420P, p.width, p.height);
  // FFmpeg may pad its rows, so the strides come from the frame and not from the width. The
  // picture's size also comes from the frame, not from the constructor's arguments.
  view.stride = uint32_t(p.linesize[0]);
  view.strideU = uint32_t(p.linesize[1]);
  view.strideV = uint32_t(p.linesize[2]);
  view.planesByReference = 1;
  out.AllocateNewStore(view, new LImageBufferStoreFFMPEG(picture_, true, p.data[0]));
  return out.IsValid();
}

/*
 * Encodes a frame's colour on the calling thread and its alpha on a second one, each into its own
 * half of one block, then moves the alpha up against the colour. EncodeImageAsync hands over a job
 * through work_, and WaitForResult picks up its length after done_, one job at a time. Planar YUV
 * frames do without the thread. A failed frame stops the thread, and the next alpha job starts it
 * again.
 */
#include "engine/cache_video_encoder.h"

#include <pthread.h>

#include <cstring>

#include "engine/image_constant_alpha.h"
#include "llib/graphics/pixel_format_convert.h"

namespace {

constexpr unsigned kIdleMs = 20000;
constexpr unsigned kAlphaWaitMs = 10000;

}  // namespace

QMAlphaJPEGEncoderThread::QMAlphaJPEGEncoderThread(int width, int height)
    : width_(width), height_(height), encoder_(width, height), grey_(LImageFormat(LPF_YUVJ420P, width, height)) {}

// The thread has to stop here, while the events and buffers it uses still exist; the base class is
// destroyed after them.
QMAlphaJPEGEncoderThread::~QMAlphaJPEGEncoderThread() { StopThreadNow(); }

void QMAlphaJPEGEncoderThread::EncodeImageAsync(LImageBuffer& image, unsigned char* output, unsigned capacity) {
  image_ = &image;
  output_ = output;
  capacity_ = capacity;
  // Reset before work_ is set, or the wait could end on the signal of the job before.
  done_.Reset();
  length_ = 0;
  failed_ = false;
  if (!IsRunning()) StartSame();
  work_.Set();
}

unsigned QMAlphaJPEGEncoderThread::WaitForResult(unsigned ms) {
  for (unsigned waited = 0; waited < ms; waited += 100) {
    if (done_.WaitEvent(100) > 0) return failed_ ? 0 : length_.load();
    // A thread that went idle just as the job came leaves the job for the next one.
    if (!IsRunning() && work_.IsSignaled()) StartSame();
  }
  return 0;
}

void QMAlphaJPEGEncoderThread::StopThreadNow() {
  work_.Set();
  done_.Set();
  LThread::StopThreadNow();
}

unsigned QMAlphaJPEGEncoderThread::EncodeAlpha() {
  LImageBuffer& image = *image_;
  const unsigned bytes = image.GetRowStride() * unsigned(image.GetHeight());
  const int constant = QMGetImageConstantAlphaValue(image.GetData(), bytes);
  if (constant >= 0) {
    if (capacity_ < 1) return 0;
    output_[0] = static_cast<unsigned char>(constant);
    return 1;
  }
  for (int32_t y = 0; y < image.GetHeight(); ++y) {
    unsigned char* pixel = image.GetPictureRow(y);
    // Copies the alpha into B, G and R so that the luma becomes the alpha: a pixel of 10, 20, 30,
    // 128 turns into 128 in all four bytes.
    for (int32_t x = 0; x < image.GetWidth(); ++x, pixel += 4) pixel[0] = pixel[1] = pixel[2] = pixel[3];
  }
  LConvertPixelFormat(grey_, image);
  return unsigned(encoder_.Encode(grey_, output_, capacity_));
}

void QMAlphaJPEGEncoderThread::ThreadFunction() {
  pthread_setname_np(pthread_self(), "jpga");
  while (!IsToStop()) {
    const int woke = ProcessWaitSignal(work_, kIdleMs);
    // Idle: the work event stays as it is, for a job that comes as the thread goes.
    if (woke == kLWaitTimeout) return;
    work_.Reset();
    if (woke == kLWaitStopRequested || IsToStop()) break;
    length_ = EncodeAlpha();
    if (length_ == 0) failed_ = true;
    done_.Set();
  }
  // Clears a work signal that came with the stop, which a later start would take for a job, and
  // releases a waiter.
  work_.Reset();
  done_.Set();
}

QMCacheVideoEncoder::QMCacheVideoEncoder(int width, int height)
    : width_(width),
      height_(height),
      colourEncoder_(width, height),
      capacity_(width > 0 && height > 0 ? size_t(width) * size_t(height) * 8 : 0),
      alphaThread_(width, height) {}

QMCacheVideoEncoder::~QMCacheVideoEncoder() { alphaThread_.StopThreadNow(); }

bool QMCacheVideoEncoder::Init() {
  if (capacity_ == 0 || colourEncoder_.IsFailed()) return false;
  block_.SetArrayCapacityLarge(capacity_);
  if (!block_.GetData()) return false;
  colour_.AllocateNewBuffer(LImageFormat(LPF_YUVJ420P, width_, height_));
  return colour_.IsValid();
}

const unsigned char* QMCacheVideoEncoder::Fail(unsigned& colourLength, unsigned& alphaLength) {
  colourLength = alphaLength = 0;
  // Otherwise a job still running could write into alpha_ and the block while the next frame fills
  // them.
  alphaThread_.StopThreadNow();
  return nullptr;
}

const unsigned char* QMCacheVideoEncoder::EncodeFrame(const LVideoFrame& frame, unsigned& colourLength,
                                                      unsigned& alphaLength) {
  colourLength = alphaLength = 0;
  const LImageBuffer& image = frame.image;
  if (!frame.IsValid() || !block_.GetData() || !colour_.IsValid() || image.GetWidth() != width_ ||
      image.GetHeight() != height_)
    return Fail(colourLength, alphaLength);
  unsigned char* block = block_.GetData();
  // Colour and alpha get 4 bytes a pixel each: 320 x 240 makes a block of 614400 bytes and halves
  // of 307200.
  const unsigned half = unsigned(capacity_ / 2);
  if (image.GetPixelFormat() == LPF_YUV420P) {
    // Planar YUV carries no alpha: opaque, and no alpha work at all.
    LConvertPixelFormat(colour_, image);
    const int n = colourEncoder_.Encode(colour_, block, half);
    if (n <= 0) return Fail(colourLength, alphaLength);
    block[n] = 255;
    colourLength = unsigned(n);
    alphaLength = 1;
    return block;
  }
  if (!alpha_.IsValid()) alpha_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, width_, height_));
  if (!alpha_.IsValid()) return Fail(colourLength, alphaLength);
  if (image.GetPixelFormat() == LPF_B8G8R8A8) {
    // Even a BGRA image is copied, because the alpha job overwrites its input and the caller's
    // frame must stay as it is.
    LImageBufferCopy(alpha_, image);
  } else {
    LConvertPixelFormat(alpha_, image);
  }
  alphaThread_.EncodeImageAsync(alpha_, block + half, half);
  // Reads the source and not alpha_, which the thread may be turning grey at this moment.
  LConvertPixelFormat(colour_, image);
  const int n = colourEncoder_.Encode(colour_, block, half);
  if (n <= 0) return Fail(colourLength, alphaLength);
  const unsigned m = alphaThread_.WaitForResult(kAlphaWaitMs);
  if (m == 0) return Fail(colourLength, alphaLength);
  // The ranges can overlap, so memcpy would not do: with half 307200, n 300000 and m 20000 the
  // target ends at 320000, beyond the start of the source.
  std::memmove(block + n, block + half, m);
  colourLength = unsigned(n);
  alphaLength = m;
  return block;
}

// QMCacheVideoEncoder: one frame into the bytes the preview cache stores: a colour JPEG
// followed by the alpha, one byte when every pixel has the same alpha, else a grey JPEG
// of it. Colour and alpha are encoded at once, the alpha on a thread of its own
// ("jpga"), which ends after 20 s without work and starts again with the next job.
#pragma once

#include <atomic>

#include "engine/jpeg_coder.h"
#include "llib/media/video_frame.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/thread.h"

class QMAlphaJPEGEncoderThread : public LThread {
public:
  QMAlphaJPEGEncoderThread(int width, int height);
  ~QMAlphaJPEGEncoderThread() override;

  // The alpha of the BGRA image (which the job overwrites) into output.
  void EncodeImageAsync(LImageBuffer& image, unsigned char* output, unsigned capacity);
  // The alpha's length once the job is done within ms; 0 when it failed or took longer.
  unsigned WaitForResult(unsigned ms);
  // Leaves neither the thread nor a waiter blocked.
  void StopThreadNow();

protected:
  void ThreadFunction() override;

private:
  unsigned EncodeAlpha();

  int width_;
  int height_;
  QMJpegEncoder encoder_;
  LImageBuffer grey_;
  LImageBuffer* image_ = nullptr;
  unsigned char* output_ = nullptr;
  unsigned capacity_ = 0;
  std::atomic<unsigned> length_{0};
  std::atomic<bool> failed_{false};
  LSignalObject work_;
  LSignalObject done_;
};

class QMCacheVideoEncoder {
public:
  QMCacheVideoEncoder(int width, int height);
  ~QMCacheVideoEncoder();
  QMCacheVideoEncoder(const QMCacheVideoEncoder&) = delete;
  QMCacheVideoEncoder& operator=(const QMCacheVideoEncoder&) = delete;

  bool Init();
  // The colour bytes directly followed by the alpha bytes; null (both lengths 0) on failure.
  const unsigned char* EncodeFrame(const LVideoFrame& frame, unsigned& colourLength, unsigned& alphaLength);

private:
  const unsigned char* Fail(unsigned& colourLength, unsigned& alphaLength);

  int width_;
  int height_;
  QMJpegEncoder colourEncoder_;
  LSizedArray<unsigned char> block_;
  size_t capacity_;
  LImageBuffer colour_;
  LImageBuffer alpha_;
  // Last, so that it stops before the images and the block it writes go.
  QMAlphaJPEGEncoderThread alphaThread_;
};

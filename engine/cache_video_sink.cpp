/*
 * Passes each frame through the encoder to the writer and keeps any failure in errorCode, after
 * which WriteFrame refuses.
 */
#include "engine/cache_video_sink.h"

QMCacheVideoSink::QMCacheVideoSink(const QMCacheFile& entry, const LVideoFormat& outputFormat, int horizontalBorder,
                                   int verticalBorder)
    : encoder_(outputFormat.imageFormat.width, outputFormat.imageFormat.height) {
  format = outputFormat;
  if (!encoder_.Init() || !writer_.Init(entry, outputFormat, horizontalBorder, verticalBorder))
    errorCode = kLVideoErrorSink;
}

QMCacheVideoSink::~QMCacheVideoSink() { Finish(); }

bool QMCacheVideoSink::WriteFrame(const LVideoFrame& frame) {
  if (Error() || finished_) return false;
  unsigned colour = 0, alpha = 0;
  const unsigned char* bytes = encoder_.EncodeFrame(frame, colour, alpha);
  // An empty colour or alpha part fails here; the reader would take such a record for damage.
  if (!bytes || colour == 0 || alpha == 0 || !writer_.WriteData(bytes, colour, alpha, frame.position)) {
    errorCode = kLVideoErrorSink;
    return false;
  }
  position = frame.position;
  return true;
}

bool QMCacheVideoSink::Finish() {
  if (!finished_) {
    // Set before Finalize, so that the destructor's call after an explicit Finish does nothing and
    // a failed Finalize is not repeated.
    finished_ = true;
    if (!writer_.Finalize()) errorCode = kLVideoErrorSink;
  }
  return !Error();
}

// QMCacheVideoSink: the sink a preview render writes into: each frame is encoded
// (colour JPEG and alpha) and appended to the entry's file pair. Any failure is error 2,
// after which the render job drops the entry. The file is finished by Finish or, at the
// latest, when the sink goes.
#pragma once

#include "engine/cache_video_encoder.h"
#include "engine/cache_video_writer.h"
#include "llib/media/video_sink.h"

class QMCacheVideoSink : public LVideoSinkBase {
public:
  QMCacheVideoSink(const QMCacheFile& entry, const LVideoFormat& format, int horizontalBorder, int verticalBorder);
  ~QMCacheVideoSink() override;

  bool WriteFrame(const LVideoFrame& frame) override;
  bool Finish() override;

private:
  QMCacheVideoEncoder encoder_;
  QMCacheVideoWriter writer_;
  bool finished_ = false;
};

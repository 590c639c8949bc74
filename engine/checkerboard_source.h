// QMCheckerboardSource: a source shown over a grey checkerboard, so that its transparent
// parts can be seen (thumbnails, previews). The board is drawn once and lasts the
// source's length.
#pragma once

#include "llib/graphics/image_buffer.h"
#include "llib/media/video_source.h"

class QMCheckerboardSourceBase : public LVideoSourceBase {
public:
  QMCheckerboardSourceBase(const LVideoFormat& format, int length);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  bool IsEnd() override { return end_; }

  // Cells of max(2, max(height, width) / 30) pixels.
  static int CellSize(int width, int height);

private:
  LImageBuffer board_;
  bool delivered_ = false;
  bool end_ = false;
};

class QMCheckerboardSource {
public:
  QMCheckerboardSource() = delete;
  static LVideoSource OpenSource(const LVideoSource& source);
};

// Relabelling the display aspect ratio of a stream without touching its pixels,
// in front of a source or a sink.
#pragma once

#include "llib/gen/aspect_ratio.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"

class LChangeAspectSource : public LVideoProcessSourceBase {
public:
  LChangeAspectSource(const LVideoSource& source, const LAspectRatio& aspect);

  // The source itself when its ratio already equals the one given (or it is in error).
  static LVideoSource OpenSource(const LVideoSource& source, const LAspectRatio& aspect);
};

class LChangeAspectSink : public LVideoProcessSinkBase {
public:
  LChangeAspectSink(const LAspectRatio& aspect, const LVideoSink& sink);
};

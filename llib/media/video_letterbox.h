// Letterboxing: the picture scaled to the largest size of its proportions inside a
// frame size and placed centred on a canvas of that size, bars where it does not
// reach. Left out for a stream that already has the size.
#pragma once

#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"

class LQMLetterBox {
public:
  // An empty handle for an input in error.
  static LVideoSource OpenSource(const LVideoSource& source, int width, int height,
                                 bool useLibraryScaler);
  // A sink for frames of width x height, letterboxed into the sink's size.
  static LVideoSink OpenSink(int width, int height, const LVideoSink& sink);
};

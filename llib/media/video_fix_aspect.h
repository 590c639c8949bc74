// Squaring up pixels: a frame of non-square pixels, shown at a display aspect ratio,
// is scaled to the width that shows the same picture with square pixels, and its
// ratio cleared to 0:0. Left out where the width would not change.
#pragma once

#include "llib/gen/aspect_ratio.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"

// The width of a frame of that height shown at that ratio with square pixels: height
// x num / den rounded (halves up), then up to a multiple of 4; a ratio with a term of
// 0 (or below) leaves the width as it is.
int LApplyAspectRatio(int width, int height, const LAspectRatio& aspect);

class LQMFixAspect {
public:
  // A ratio with a zero term stands for the source's own. An empty handle for an
  // input in error; the input itself when there is nothing to change.
  static LVideoSource OpenSource(const LVideoSource& source, const LAspectRatio& aspect,
                                 bool useLibraryScaler);
  // A sink for frames of the format's ratio, square pixels on the way to the sink.
  static LVideoSink OpenSink(const LVideoFormat& format, const LVideoSink& sink);
};

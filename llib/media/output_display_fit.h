// A picture brought to the frame an export writes (LGetOutputDisplayFrame): fitted into the
// output's frame as players show it, with bars or with the excess cut, then scaled to the
// pixels the writer takes and marked with their aspect where those are not square.
#pragma once

#include "llib/media/output_display_frame.h"
#include "llib/media/video_source.h"

enum LOutputDisplayFit {
  kLOutputFitAsIs = 0,    // already of the shown frame's aspect
  kLOutputFitCrop = 1,    // the excess cut
  kLOutputFitBars = 2,    // the whole picture, with bars
};

LVideoSource LFitToOutputDisplayFrame(const LVideoSource& source, LOutputDisplayFit fit,
                                      const LOutputDisplayFrame& frame);

// The frame an export fits its picture into: the output's frame as players show it, in
// square pixels, and the frame the writer is handed, which differs where the output's
// pixels are not square (a baseline H.263 picture is shown 12:11 wide).
#pragma once

#include "llib/gen/aspect_ratio.h"
#include "llib/media/video_output_settings.h"

struct LOutputDisplayFrame {
  int displayWidth, displayHeight;  // square pixels
  LAspectRatio displayAspect;       // reduced
  int width, height;                // handed to the writer
  LAspectRatio aspect;              // of width x height; 0:0 for square pixels
};

// width x height: the output's size as the export settings give it.
LOutputDisplayFrame LGetOutputDisplayFrame(const LVideoOutputSettings& settings, int width, int height);

// The display aspect of a baseline H.263 frame: decoders show its pixels 12:11 wide,
// whatever the container says, as the picture header has no room for another ratio.
LAspectRatio LH263DisplayAspect(int width, int height);

// LVideoFormat: the format of a stream of frames: the image layout, the frame
// rate (30 fps when unset) and the display aspect ratio (0:0 when the source
// gives none). An invalid format has pixel format -1, which is how a failed
// source shows its failure to the stages that look at its format.
#pragma once

#include "llib/gen/aspect_ratio.h"
#include "llib/graphics/image_format.h"

struct LVideoFormat {
  LImageFormat imageFormat;
  double frameRate = 30.0;
  LAspectRatio aspectRatio;

  LVideoFormat() = default;
  LVideoFormat(const LImageFormat& format, double rate, LAspectRatio aspect = LAspectRatio())
      : imageFormat(format), frameRate(rate), aspectRatio(aspect) {}

  void Invalidate() { *this = LVideoFormat(); }
  bool IsValid() const { return imageFormat.IsValid(); }

  // "1920 x 1080 [16:9], 29.97 fps, IYUV" (without the brackets when the ratio has a
  // zero term) into a buffer of 260 bytes; returns the buffer.
  char* GetAsString(char* buffer) const;
};

/*
 * Turns a frame rate into milliseconds per frame, guarding the division against zero.
 */
#include "llib/media/video_frame_duration.h"

#include <cmath>
#include <limits>

double LGetVideoFrameDuration(double frameRate) {
  if (std::fabs(frameRate) <= std::numeric_limits<double>::epsilon()) return 0;
  return 1000.0 / frameRate;
}

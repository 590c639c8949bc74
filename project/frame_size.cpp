/*
 * Computes picture sizes from width, height and a display ratio. Stretching and cropping leave the
 * size alone when a ratio term is 0, while the stereoscopic split derives a new ratio from the
 * halved size.
 */
#include "project/frame_size.h"

#include <cmath>
#include <cstdlib>

#include "llib/gen/rounding.h"

int QMGetStretchedFrameWidth(int width, int height, LAspectRatio ratio) {
  if (ratio.num == 0 || ratio.den == 0) return width;
  double target = double(ratio.num) / double(ratio.den);
  // For 720x576 at 16:9 the picture's own ratio is 1.25, the factor 1.4222, and the width 1024.
  return LTruncateToInt(Round(double(width) * (target / (double(width) / double(height)))));
}

void QMGetCroppedFrameSize(int& width, int& height, LAspectRatio ratio) {
  // A ratio without both terms is no ratio (it would divide by 0).
  if (ratio.num == 0 || ratio.den == 0 || height == 0) return;
  double current = double(width) / double(height);
  double target = double(ratio.num) / double(ratio.den);
  if (std::fabs(current - target) <= 2.220446049250313e-16) return;
  if (current < target) {
    // Adding 0.5 before truncating rounds to nearest: 720x576 at 16:9 gives 720 / 1.7778 = 405.
    height = LTruncateToInt(double(float(width) / float(target)) + 0.5);
  } else {
    width = LTruncateToInt(double(float(height) * float(target)) + 0.5);
  }
}

LVideoFormat QMGetDemuxedStereoscopicFrameSize(int stereoFormat, bool stretched, const LVideoFormat& format) {
  LVideoFormat view = format;
  if (stretched) return view;
  if (stereoFormat == 2 || stereoFormat == 3) view.imageFormat.width /= 2;
  if (stereoFormat == 4 || stereoFormat == 5) view.imageFormat.height /= 2;
  view.imageFormat.SetDefaultAlignment();
  // Taken after the halving, so 3840x1080 side by side gives 1920x1080 and then 16:9.
  view.aspectRatio = LAspectRatio(view.imageFormat.width, view.imageFormat.height);
  view.aspectRatio.Simplify();
  return view;
}

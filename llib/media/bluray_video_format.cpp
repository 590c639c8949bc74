/*
 * Looks up Blu-ray frame rates in a small table, by code or by nearest rate.
 */
#include "llib/media/bluray_video_format.h"

#include <cmath>

namespace {

constexpr LBlurayVideoFormat kFormats[] = {
    {24000.0 / 1001, 1, 6, false}, {24.0, 2, 6, false}, {25.0, 3, 4, true}, {30000.0 / 1001, 4, 4, true}};

}  // namespace

double LBlurayFrameRateOfCode(int rateCode) {
  for (const LBlurayVideoFormat& f : kFormats)
    if (f.rateCode == rateCode) return f.frameRate;
  return 0;
}

LBlurayVideoFormat LBlurayVideoFormatFor(double asked) {
  // Written as a negation so that NaN also takes the first entry.
  if (!(asked > 0)) asked = kFormats[0].frameRate;
  // 50 and 60 frames are the fields of 25 and 29.97.
  if (asked > 31) asked /= 2;
  const LBlurayVideoFormat* best = &kFormats[0];
  // A tie keeps the earlier entry; 59.94 has been halved to 29.97 by now.
  for (const LBlurayVideoFormat& f : kFormats)
    if (std::fabs(f.frameRate - asked) < std::fabs(best->frameRate - asked)) best = &f;
  return *best;
}

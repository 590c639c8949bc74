// The frame rates a Blu-ray movie's 1080-line video may have: 23.976 and 24 progressive, 25
// and 29.97 carried as 1080i (progressive frames in an interlaced stream, as the format has
// no 1080p at those rates). Any other rate asked for becomes the nearest of them, a rate
// above 30 counted as fields.
#pragma once

struct LBlurayVideoFormat {
  double frameRate;
  int rateCode;     // the clip information's frame_rate
  int formatCode;   // the clip information's video_format: 4 1080i, 6 1080p
  bool interlaced;  // the stream is coded as interlaced
};

LBlurayVideoFormat LBlurayVideoFormatFor(double asked);
// The frame rate of a clip information's frame_rate code; 0 for a code of none of them.
double LBlurayFrameRateOfCode(int rateCode);

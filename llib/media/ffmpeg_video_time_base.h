// The codec time base the library writer gives a video stream: one frame at the asked
// rate, or, where the encoder takes only some rates, the nearest of those (MPEG-1 and
// MPEG-2: the rate LFFMPEGFitSinkFrameRate gives, which fps becomes).
#pragma once

#include "llib/media/ffmpeg_types.h"

// fps is the asked rate; MPEG-4 part 2, whose time base denominator stays below 65536,
// has it cut to two decimals when it needs more. supported: the encoder's list ending in
// {0, 0}, or null. An equal entry is taken, else the nearest, walking the list in order
// until an entry is lower than the one before it; on equal distance the earlier stays.
AVRational LFFMPEGChooseVideoTimeBase(int codecNumber, double& fps, const AVRational* supported);

// One frame's time at fps as an exact fraction. Rates are stored as floats and typed with
// two or three decimals, so a rate near a whole number or an NTSC rate (n·1000/1001:
// "29.97", "23.976", "59.94") is that rate exactly; any other is the nearest fraction whose
// terms stay within largestTerm.
AVRational LFFMPEGFrameTimeBase(double fps, int largestTerm = 1001000);

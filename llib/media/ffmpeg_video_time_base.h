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

// LFrameTimeBase (frame_rate_timebase.h) as the library's fraction.
AVRational LFFMPEGFrameTimeBase(double fps, int largestTerm = 1001000);

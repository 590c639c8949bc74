// Frame-size arithmetic of pictures shown with a forced display aspect, cropped to an
// aspect, or split into the two views of a stereoscopic source.
#pragma once

#include "llib/gen/aspect_ratio.h"
#include "llib/media/video_format.h"

// The width that shows a width x height picture at the ratio; unchanged when a term of the
// ratio is 0.
int QMGetStretchedFrameWidth(int width, int height, LAspectRatio ratio);
// Cuts the height (a wider ratio) or the width (a narrower one) so that the picture has the
// ratio; unchanged when it has it already or a term of the ratio is 0.
void QMGetCroppedFrameSize(int& width, int& height, LAspectRatio ratio);
// One view of a stereoscopic picture: half the width for side-by-side formats (2, 3), half
// the height for over-and-under formats (4, 5), with the display aspect of the result;
// with the flag (views stretched to the whole frame) the format as it is.
LVideoFormat QMGetDemuxedStereoscopicFrameSize(int stereoFormat, bool stretched, const LVideoFormat& format);

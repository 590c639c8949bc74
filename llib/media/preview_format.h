// The format of preview frames: the user's preview size and frame rate (the product's
// preferences) with the pixel format the caller asks for.
#pragma once

#include "llib/media/video_format.h"

// Width and height of QMGetPreviewResolution, the frame rate of the preview time base,
// pixelFormat with its default row alignment, rows top-down.
void QMGetPreviewFormat(LVideoFormat& format, int pixelFormat);

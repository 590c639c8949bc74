// A still of a movie for its disc menu: the frame a video source shows at a position,
// copied out as a BGRA picture of its own (the source's buffers are reused on the next
// read).
#pragma once

#include <cstdint>

#include "llib/graphics/image_buffer.h"
#include "llib/media/video_source.h"

// False when the source cannot seek there or gives no BGRA frame within a few seconds.
bool LDiscMenuReadStill(const LVideoSource& source, int64_t position, LImageBuffer& still);
// A copy of a BGRA picture, top row first; false for anything else.
bool LDiscMenuCopyPicture(const LImageBuffer& from, LImageBuffer& to);

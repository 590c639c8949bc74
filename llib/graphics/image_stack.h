// Two images joined into one already allocated destination, one over the other or side by
// side. Nothing is written unless the sizes add up and the three share a pixel format;
// true when the destination was written.
#pragma once

#include "llib/graphics/image_buffer.h"

bool LImageBufferStackVertical(LImageBuffer& destination, const LImageBuffer& top, const LImageBuffer& bottom);
bool LImageBufferStackHorizontal(LImageBuffer& destination, const LImageBuffer& left, const LImageBuffer& right);

// Two images joined into one already allocated destination, one over the other or side by
// side. Nothing is written unless the sizes add up and the three share a pixel format.
#pragma once

#include "llib/graphics/image_buffer.h"

void LImageBufferStackVertical(LImageBuffer& destination, const LImageBuffer& top, const LImageBuffer& bottom);
void LImageBufferStackHorizontal(LImageBuffer& destination, const LImageBuffer& left, const LImageBuffer& right);

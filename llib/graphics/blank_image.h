// Filling an allocated image with one colour in any pixel format: the packed
// RGB formats get the colour with its alpha, the YUV formats its BT.601
// luma and chroma (video range for YUYV and planar format 7, full range for
// format 8). The palette-index formats are left as they are.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/graphics/image_buffer.h"

void LCreateBlankImage(LImageBuffer& image, const LGuiColorAlpha& colour);

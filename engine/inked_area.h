// The part of a BGRA picture that anything was drawn into: a subtitle keeps only that
// part, since its text covers a strip of a frame that is otherwise transparent.
#pragma once

#include "llib/gen/bounding_box.h"
#include "llib/graphics/image_buffer.h"

// The smallest box holding every pixel whose alpha is not 0; empty when there is none or
// the picture is not BGRA.
LBoundingBox2T<int> QMGetInkedArea(const LImageBuffer& image);

// A picture of the box's pixels alone.
LImageBuffer QMCropImage(const LImageBuffer& image, const LBoundingBox2T<int>& box);

// A textured quad drawn on the processor into a cleared 32-bit picture, as an OpenGL
// painter with a linear, edge-clamped texture and ONE/ONE_MINUS_SRC_ALPHA blending over
// a cleared frame would draw it. Coordinates follow OpenGL: the destination rectangle is
// in model space, taken through the transform (row vectors, v x M) to normalized device
// coordinates with y up; texture coordinates run 0 to 1 from the picture's bottom left.
#pragma once

#include "llib/gen/matrix.h"
#include "llib/graphics/image_buffer.h"
#include "llib/unix/work_pool.h"

struct LQuadRect {
  double left, bottom, right, top;
};

// Every pixel of target whose centre the quad covers takes the bilinear sample of the
// texture (straight alpha, weights in steps of 1/128); every other pixel becomes
// transparent black. Both 32-bit
// BGRA; the target keeps its size. False when either is not valid. Bands of rows go to
// the pool's threads (none: the caller's alone); the bytes are the same either way.
bool LImageDrawQuad(LImageBuffer& target, const LImageBuffer& texture, const LMatrix<double>& transform,
                    const LQuadRect& source, const LQuadRect& destination, LWorkPool* pool = nullptr);

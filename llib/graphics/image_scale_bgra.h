// The bilinear scaler's form for BGRA images: the error-term walk along a row is the
// same for every row, so it is run once on pixel positions, and each row is then built
// from that table of taps (two neighbouring source pixels and a weight) a whole row at
// a time by vector loops. The bytes are those of the pixel-by-pixel walk.
#pragma once

#include "llib/graphics/bgra_rows.h"
#include "llib/graphics/image_buffer.h"

// Both images valid BGRA, neither one pixel wide or high (the caller checks). False,
// touching nothing, when the table of taps cannot be had.
bool LScaleBiBGRA(LImageBuffer& destination, const LImageBuffer& source,
                  const unsigned char* weights, const LBgraRowKernels& rows);

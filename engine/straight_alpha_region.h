// Frames keep straight alpha while the painting layer draws premultiplied: the part of a
// BGRA picture that drawing will touch is premultiplied before and made straight again
// after, so that text drawn over transparent black keeps its colour at partial alpha.
// Opaque pixels come through unchanged.
#pragma once

#include "llib/gen/bounding_box.h"
#include "llib/graphics/image_buffer.h"

// Picture rows and columns [x1, x2) x [y1, y2), held to the picture.
void QMPremultiplyRegion(LImageBuffer& image, LBoundingBox2T<int> region);
void QMUnpremultiplyRegion(LImageBuffer& image, LBoundingBox2T<int> region);

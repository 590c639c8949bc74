// Frames keep straight alpha while the painting layer draws premultiplied: a title is drawn
// into a premultiplied layer of its own and laid over the frame here, so that text over
// transparent black keeps its colour at partial alpha and nothing of the frame is rounded
// where the layer leaves it alone.
#pragma once

#include "llib/graphics/image_buffer.h"

// The BGRA premultiplied layer over the BGRA straight frame, its top left pixel at (x, y);
// what lies outside the frame is left out.
void QMDrawPremultipliedLayerOver(LImageBuffer& frame, const LImageBuffer& layer, int x, int y);

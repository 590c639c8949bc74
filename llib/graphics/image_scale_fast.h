// The fast bilinear scaler of 32-bit B8G8R8A8 images, which the scaling stages of
// the video chain use for every BGRA frame: 15-bit positions with 7-bit weights
// across a row, 8-bit positions down the picture mixing two resampled rows, rounded
// (equal values, such as an opaque alpha, stay as they are). The first and last rows
// and columns map onto the source's, so corner pixels stay; no division per pixel.
#pragma once

#include <cstdint>

#include "llib/graphics/image_buffer.h"
#include "llib/graphics/pixel_classes.h"

class LImgProScaleBiFast {
public:
  // Any size into any size, rows in picture order. False, with the destination
  // untouched, for images that are not valid or not B8G8R8A8, and for a source or
  // destination one row high.
  bool ScaleBiB8G8R8A8(LImageBuffer& destination, const LImageBuffer& source) const;

  // One row of sourceWidth pixels into destinationWidth pixels; a source one pixel
  // wide fills the row with its pixel.
  static void DrawLine(LPFB8G8R8A8* destination, const LPFB8G8R8A8* source, int destinationWidth,
                       int sourceWidth);
  // Per channel (a x (256 - weight) + b x weight + 128) >> 8, weight 0 to 256.
  static void DrawLerpLine(LPFB8G8R8A8* destination, const LPFB8G8R8A8* a, const LPFB8G8R8A8* b,
                           int weight, int width);
};

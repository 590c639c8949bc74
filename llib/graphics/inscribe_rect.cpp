/*
 * Compares the picture's aspect with the box's to decide which box side is filled; the other side
 * follows from the aspect, in whole pixels or unrounded.
 */
#include "llib/graphics/inscribe_rect.h"

#include <algorithm>

void LInscribeRect(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight) {
  if (width == 0 || height == 0 || boxWidth == 0 || boxHeight == 0) {
    outWidth = outHeight = 0;
    return;
  }
  double r = double(width) / height;
  if (r >= double(boxWidth) / boxHeight) {
    outWidth = boxWidth;
    // A 1000 x 1 picture in 100 x 100 gives 0.1 + 0.5, which truncates to 0; the minimum keeps one
    // row.
    outHeight = std::max(1, int(boxWidth / r + 0.5));
  } else {
    outHeight = boxHeight;
    outWidth = std::max(1, int(r * boxHeight + 0.5));
  }
}

void LInscribeRectF(double width, double height, double boxWidth, double boxHeight, double& outWidth,
                    double& outHeight) {
  if (width == 0 || height == 0 || boxWidth == 0 || boxHeight == 0) {
    outWidth = outHeight = 0;
    return;
  }
  double r = width / height;
  if (r >= boxWidth / boxHeight) {
    outWidth = boxWidth;
    outHeight = boxWidth / r;
  } else {
    outWidth = r * boxHeight;
    outHeight = boxHeight;
  }
}

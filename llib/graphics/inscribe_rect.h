// Fitting a picture into a box: the largest size of the picture's aspect
// that fits the box (letterboxing, thumbnails).
#pragma once

// Rounded to whole pixels, at least 1; 0 x 0 when any input is 0.
void LInscribeRect(int width, int height, int boxWidth, int boxHeight, int& outWidth, int& outHeight);
// Unrounded.
void LInscribeRectF(double width, double height, double boxWidth, double boxHeight, double& outWidth,
                    double& outHeight);

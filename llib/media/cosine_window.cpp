/*
 * Samples cos(x - pi/2), which equals sin(x), at even steps from 0 to pi.
 */
#include "llib/media/cosine_window.h"

#include <cmath>

LCosineWindow::LCosineWindow(unsigned long size) : LFFTWindow(size) {
  // Size 1 would divide by zero.
  double step = size > 1 ? M_PI / double(size - 1) : 0;
  for (unsigned long i = 0; i < size; ++i) coefficients[i] = std::cos(double(i) * step - M_PI / 2);
}

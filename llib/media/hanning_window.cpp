/*
 * Fills the coefficients at construction; size 4 gives 0, 0.5, 1, 0.5.
 */
#include "llib/media/hanning_window.h"

#include <cmath>

LHanningWindow::LHanningWindow(unsigned long size) : LFFTWindow(size) {
  for (unsigned long i = 0; i < size; ++i)
    coefficients[i] = (1 - std::cos(2 * M_PI * double(i) / double(size))) * 0.5;
}

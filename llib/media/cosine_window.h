// The symmetric sine-shaped window of size N, zero at both ends.
#pragma once

#include "llib/media/fft_window.h"

class LCosineWindow : public LFFTWindow {
public:
  explicit LCosineWindow(unsigned long size);
};

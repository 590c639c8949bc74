// The periodic Hann window of size N: 0 at the first coefficient, 1 at the centre.
#pragma once

#include "llib/media/fft_window.h"

class LHanningWindow : public LFFTWindow {
public:
  explicit LHanningWindow(unsigned long size);
};

// The coefficients of an analysis or synthesis window, filled by the window's own class.
#pragma once

#include "llib/media/aligned_array.h"

class LFFTWindow {
public:
  double operator[](unsigned long i) const { return coefficients[i]; }
  double* GetData() { return coefficients.GetData(); }
  unsigned long GetSize() const { return coefficients.GetSize(); }

protected:
  LFFTWindow() = default;
  explicit LFFTWindow(unsigned long size) : coefficients(size) {}

  LAlignedArray<double> coefficients;
};

// Coefficients given one by one, as a window weighted by time is made from another.
class LFFTCustomWindow : public LFFTWindow {
public:
  explicit LFFTCustomWindow(unsigned long size) : LFFTWindow(size) {}
  double& operator[](unsigned long i) { return coefficients[i]; }
};

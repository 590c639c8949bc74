// One complex frame of a transform, with the steps that load windowed samples of one
// channel into it and turn half a spectrum into that of a real signal.
#pragma once

#include "llib/media/aligned_array.h"

class LFFT;
class LFFTWindow;

class LFFTFrame {
public:
  LFFTFrame() = default;
  // Allocated and cleared.
  explicit LFFTFrame(unsigned long length) { SetFrameLength(length); }

  void SetFrameLength(unsigned long length);
  // Zeroes the first n entries of both parts.
  void Clear(unsigned long n);

  // real[i] = samples[offset + i * stride] * window[i] for i below n; imaginary 0.
  void LoadRealSamples(const int* samples, unsigned long n, const LFFTWindow& window, unsigned char stride,
                       unsigned char offset);
  // Swaps the halves of the real parts.
  void ShiftHalf(unsigned long n);
  // The entries above n/2 become the conjugates of those below it.
  void MirrorTopHalf(unsigned long n);
  // Load, the half shift when asked, then the forward transform.
  void TransformSamples(const LFFT& fft, const int* samples, unsigned long n, const LFFTWindow& window,
                        unsigned char stride, unsigned char offset, bool shift);
  double GetRootSquare(unsigned long i) const;

  double* GetReal() { return real.GetData(); }
  double* GetImaginary() { return imaginary.GetData(); }
  const double* GetReal() const { return real.GetData(); }
  const double* GetImaginary() const { return imaginary.GetData(); }

private:
  LAlignedArray<double> real;
  LAlignedArray<double> imaginary;
};

// An in-place iterative radix-2 complex FFT of one power-of-two size, on separate real
// and imaginary arrays. The forward transform is scaled by 1/N, the inverse is not, so
// one of each in turn gives the input back.
#pragma once

#include "llib/media/aligned_array.h"

class LFFTFrame;

class LFFT {
public:
  // N = 2^bits.
  explicit LFFT(unsigned long bits);

  // The smallest bits, at least 3, whose size covers n less a quarter of n.
  static unsigned long GetBits(unsigned long n);

  void DoFFT(double* real, double* imaginary) const { DoFFTNoOpt(real, imaginary); }
  void DoFFTNoOpt(double* real, double* imaginary) const;
  void DoInverseFFT(double* real, double* imaginary) const;
  void DoFFT(LFFTFrame& frame) const;
  void DoInverseFFT(LFFTFrame& frame) const;

  unsigned long GetBitCount() const { return bits; }
  unsigned long GetSize() const { return size; }

private:
  void Transform(double* real, double* imaginary, bool inverse) const;

  unsigned long bits;
  unsigned long size;
  LAlignedArray<unsigned long> reversed;  // i with its low `bits` bits reversed
  LAlignedArray<double> cosine;           // cos(2 pi i / N)
  LAlignedArray<double> sine;             // sin(2 pi i / N)
};

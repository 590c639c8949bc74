/*
 * Loads windowed samples into a frame, transforms them in place and reads magnitudes back. The
 * transform covers fft.GetSize() entries whatever n is, so the frame must be at least that long.
 */
#include "llib/media/fft_frame.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "llib/media/fft.h"
#include "llib/media/fft_window.h"

void LFFTFrame::SetFrameLength(unsigned long length) {
  real.SetArraySize(length);
  imaginary.SetArraySize(length);
  Clear(length);
}

void LFFTFrame::Clear(unsigned long n) {
  if (!n) return;
  std::memset(real.GetData(), 0, n * sizeof(double));
  std::memset(imaginary.GetData(), 0, n * sizeof(double));
}

void LFFTFrame::LoadRealSamples(const int* samples, unsigned long n, const LFFTWindow& window, unsigned char stride,
                                unsigned char offset) {
  for (unsigned long i = 0; i < n; ++i) {
    real[i] = double(samples[offset + i * stride]) * window[i];
    imaginary[i] = 0;
  }
}

void LFFTFrame::ShiftHalf(unsigned long n) {
  unsigned long half = n / 2;
  // Imaginary parts stay where they are, which is enough after LoadRealSamples has zeroed them.
  for (unsigned long j = 0; j < half; ++j) std::swap(real[j], real[half + j]);
}

void LFFTFrame::MirrorTopHalf(unsigned long n) {
  // Bins 0 and n/2 are left alone, having no partner. With n = 8, bins 5, 6 and 7 come from 3, 2
  // and 1.
  for (unsigned long j = n / 2 + 1; j < n; ++j) {
    real[j] = real[n - j];
    imaginary[j] = -imaginary[n - j];
  }
}

void LFFTFrame::TransformSamples(const LFFT& fft, const int* samples, unsigned long n, const LFFTWindow& window,
                                 unsigned char stride, unsigned char offset, bool shift) {
  LoadRealSamples(samples, n, window, stride, offset);
  if (shift) ShiftHalf(n);
  fft.DoFFT(*this);
}

double LFFTFrame::GetRootSquare(unsigned long i) const {
  return std::sqrt(real[i] * real[i] + imaginary[i] * imaginary[i]);
}

/*
 * Runs the butterflies on input in natural order, which leaves the bins in bit-reversed order, and
 * then swaps them into place. The constructor fills the tables that both directions read; the
 * inverse flips the sign of the sine and skips the scaling.
 */
#include "llib/media/fft.h"

#include <cmath>
#include <utility>

#include "llib/media/fft_frame.h"

LFFT::LFFT(unsigned long bitCount) : bits(bitCount), size(1UL << bitCount) {
  reversed.SetArraySize(size);
  cosine.SetArraySize(size);
  sine.SetArraySize(size);
  for (unsigned long i = 0; i < size; ++i) {
    unsigned long r = 0;
    for (unsigned long b = 0; b < bits; ++b) r |= ((i >> b) & 1UL) << (bits - 1 - b);
    reversed[i] = r;
    double angle = 2 * M_PI * double(i) / double(size);
    cosine[i] = std::cos(angle);
    sine[i] = std::sin(angle);
  }
}

unsigned long LFFT::GetBits(unsigned long n) {
  // For n = 250 the need is 250 - 62 = 188, so 8 bits (256) are enough.
  unsigned long need = n - n / 4, b = 3;
  while ((1UL << b) < need) ++b;
  return b;
}

void LFFT::Transform(double* re, double* im, bool inverse) const {
  for (unsigned long h = size / 2; h >= 1; h /= 2) {
    for (unsigned long start = 0, block = 0; start < size; start += 2 * h, ++block) {
      // Each block has one twiddle, taken in bit-reversed order. With N = 8, block 1 reads
      // reversed[2] = 2, an angle of pi/2.
      unsigned long t = reversed[(2 * block) & (size - 1)];
      double c = cosine[t], s = inverse ? -sine[t] : sine[t];
      for (unsigned long k = start; k < start + h; ++k) {
        double vr = re[k + h], vi = im[k + h];
        double tr = c * vr + s * vi, ti = c * vi - s * vr;
        re[k + h] = re[k] - tr;
        im[k + h] = im[k] - ti;
        re[k] += tr;
        im[k] += ti;
      }
    }
    if (h == 1) break;
  }
  for (unsigned long i = 0; i < size; ++i) {
    unsigned long r = reversed[i];
    // Reversal is its own inverse, so without this test the second visit to a pair would undo the
    // first swap.
    if (i < r) {
      std::swap(re[i], re[r]);
      std::swap(im[i], im[r]);
    }
  }
}

void LFFT::DoFFTNoOpt(double* re, double* im) const {
  Transform(re, im, false);
  double scale = 1.0 / double(size);
  for (unsigned long i = 0; i < size; ++i) {
    re[i] *= scale;
    im[i] *= scale;
  }
}

void LFFT::DoInverseFFT(double* re, double* im) const { Transform(re, im, true); }

void LFFT::DoFFT(LFFTFrame& frame) const { DoFFT(frame.GetReal(), frame.GetImaginary()); }

void LFFT::DoInverseFFT(LFFTFrame& frame) const { DoInverseFFT(frame.GetReal(), frame.GetImaginary()); }

// The transform kit: sizes, the scale of the forward transform, the frame steps and the
// windows, and random frames against numpy's fft.
#include "llib/media/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "llib/media/aligned_array.h"
#include "llib/media/cosine_window.h"
#include "llib/media/fft_frame.h"
#include "llib/media/hanning_window.h"
#include "testsupport/test_support.h"

namespace {

// 1365 and 1366 sit on either side of a step: 1365 - 341 = 1024 fits 10 bits, 1366 - 341 = 1025
// needs 11. The counts 0, 1 and 4 show the floor of 3.
TEST(FFT, BitsCoverThreeQuartersOfTheCount) {
  const struct {
    unsigned long n, bits;
  } cases[] = {{1378, 11}, {250, 8}, {4, 3}, {0, 3}, {1, 3}, {8000 >> 5, 8}, {22050 >> 5, 10},
               {44100 >> 5, 11}, {48000 >> 5, 11}, {96000 >> 5, 12}, {1365, 10}, {1366, 11}};
  for (const auto& c : cases) EXPECT_EQ(LFFT::GetBits(c.n), c.bits) << c.n;
}

TEST(FFT, AlignedArraysStartOnSixteenBytes) {
  // Odd counts matter here: 17 doubles take 136 bytes, which is no multiple of 16.
  for (size_t n : {1u, 3u, 17u, 2048u}) {
    LAlignedArray<double> d(n);
    LAlignedArray<unsigned long> u(n);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(d.GetData()) % 16, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(u.GetData()) % 16, 0u);
    d[n - 1] = 1;  // the whole count is there (ASan sees a write past it)
    EXPECT_EQ(d.GetSize(), n);
  }
}

// N ones sum to N at bin zero, which the forward scale of 1/N turns into 1, and cancel in the
// other bins.
TEST(FFT, OnesGiveOneAtBinZeroAndTheRoundTripGivesThemBack) {
  for (unsigned long bits : {3ul, 8ul, 11ul}) {
    LFFT fft(bits);
    const unsigned long n = fft.GetSize();
    LFFTFrame frame(n);
    for (unsigned long i = 0; i < n; ++i) frame.GetReal()[i] = 1;
    fft.DoFFT(frame);
    EXPECT_NEAR(frame.GetReal()[0], 1, 1e-12);
    for (unsigned long i = 1; i < n; ++i) {
      EXPECT_NEAR(frame.GetReal()[i], 0, 1e-12) << i;
      EXPECT_NEAR(frame.GetImaginary()[i], 0, 1e-12) << i;
    }
    fft.DoInverseFFT(frame);
    for (unsigned long i = 0; i < n; ++i) EXPECT_NEAR(frame.GetReal()[i], 1, 1e-12);
  }
}

TEST(FFT, RandomFramesMatchNumpyBothWays) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  std::mt19937 random(7);
  std::normal_distribution<double> value;
  for (unsigned long bits : {3ul, 6ul, 10ul}) {
    LFFT fft(bits);
    const unsigned long n = fft.GetSize();
    std::vector<double> re(n), im(n);
    std::ostringstream input;
    // 17 significant digits carry a double through text unchanged, so the trip to Python adds no
    // error of its own.
    input.precision(17);
    for (unsigned long i = 0; i < n; ++i) {
      re[i] = value(random);
      im[i] = value(random);
      input << re[i] << ' ' << im[i] << '\n';
    }
    // The transform overwrites its arrays, so it gets copies; re and im stay as the reference for
    // the round trip below.
    std::vector<double> fr = re, fi = im;
    fft.DoFFT(fr.data(), fi.data());
    // np.fft.fft leaves the forward transform unscaled, so the script divides by the length to
    // match DoFFT.
    const std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys, numpy as np
v = np.loadtxt(sys.stdin).reshape(-1, 2)
x = v[:, 0] + 1j * v[:, 1]
X = np.fft.fft(x) / len(x)
for z in X: print(repr(z.real), repr(z.imag))
)", input.str());
    // Must stop the test on a mismatch, since the loop below indexes lines up to n.
    ASSERT_EQ(lines.size(), n);
    for (unsigned long i = 0; i < n; ++i) {
      std::istringstream line(lines[i]);
      double r, m;
      line >> r >> m;
      EXPECT_NEAR(fr[i], r, 1e-9) << bits << " bin " << i;
      EXPECT_NEAR(fi[i], m, 1e-9) << bits << " bin " << i;
    }
    fft.DoInverseFFT(fr.data(), fi.data());
    for (unsigned long i = 0; i < n; ++i) {
      EXPECT_NEAR(fr[i], re[i], 1e-9);
      EXPECT_NEAR(fi[i], im[i], 1e-9);
    }
  }
}

TEST(FFT, ShiftHalfTwiceRestoresAndMirrorGivesTheUpperHalfOfARealSignal) {
  const unsigned long n = 64;
  LFFT fft(6);
  LFFTFrame frame(n);
  std::mt19937 random(3);
  std::uniform_real_distribution<double> value(-1, 1);
  std::vector<double> re(n), im(n);
  for (unsigned long i = 0; i < n; ++i) {
    frame.GetReal()[i] = re[i] = value(random);
    frame.GetImaginary()[i] = im[i] = value(random);
  }
  frame.ShiftHalf(n);
  // Entry 0 now holds what was at n/2 = 32, while the imaginary parts have not moved.
  EXPECT_EQ(frame.GetReal()[0], re[n / 2]);
  EXPECT_EQ(frame.GetImaginary()[0], im[0]);
  frame.ShiftHalf(n);
  for (unsigned long i = 0; i < n; ++i) {
    EXPECT_EQ(frame.GetReal()[i], re[i]);
    EXPECT_EQ(frame.GetImaginary()[i], im[i]);
  }
  // A real signal's transform, its upper half spoilt, then mirrored back.
  for (unsigned long i = 0; i < n; ++i) frame.GetImaginary()[i] = 0;
  // With the imaginary parts zeroed the input is real, so bin n - j is the conjugate of bin j, the
  // symmetry that MirrorTopHalf relies on.
  fft.DoFFT(frame);
  std::vector<double> tr(frame.GetReal(), frame.GetReal() + n), ti(frame.GetImaginary(), frame.GetImaginary() + n);
  // Starts at 33, since the mirror step does not rebuild bins 0 and 32. No true bin can be 99:
  // with inputs within -1..1 and the 1/N scale, none exceeds 1 in size.
  for (unsigned long i = n / 2 + 1; i < n; ++i) frame.GetReal()[i] = frame.GetImaginary()[i] = 99;
  frame.MirrorTopHalf(n);
  for (unsigned long i = 0; i < n; ++i) {
    EXPECT_NEAR(frame.GetReal()[i], tr[i], 1e-15) << i;
    EXPECT_NEAR(frame.GetImaginary()[i], ti[i], 1e-15) << i;
  }
}

TEST(FFT, WindowsAndTheLoadOfOneChannel) {
  LHanningWindow hann(8);
  // These are 0.5 - 0.5 cos(2 pi i / 8). Dividing by the count itself puts the peak at entry 4 and
  // leaves the last entry above 0.
  const double expected[8] = {0, 0.1464466094067262, 0.5, 0.8535533905932737, 1, 0.8535533905932737, 0.5,
                              0.1464466094067262};
  for (int i = 0; i < 8; ++i) EXPECT_NEAR(hann[i], expected[i], 1e-15);
  LCosineWindow cosine(5);
  // Here the values are sin(pi i / 4), divided by the count less one, so both ends are 0.
  const double sine[5] = {0, std::sqrt(0.5), 1, std::sqrt(0.5), 0};
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(cosine[i], sine[i], 1e-15);
  // The right channel of stereo frames, windowed; the imaginary parts cleared.
  const int samples[16] = {1, 10, 2, 20, 3, 30, 4, 40, 5, 50, 6, 60, 7, 70, 8, 80};
  LFFTFrame frame(8);
  // The frame starts out cleared, so it is filled with 5 to prove that the load itself zeroes
  // these parts.
  for (int i = 0; i < 8; ++i) frame.GetImaginary()[i] = 5;
  // Stride 2 and offset 1 pick samples 1, 3, 5 and so on, that is 10, 20, 30. Entry 1 becomes 20 *
  // 0.1464, about 2.93.
  frame.LoadRealSamples(samples, 8, hann, 2, 1);
  for (int i = 0; i < 8; ++i) {
    EXPECT_NEAR(frame.GetReal()[i], 10.0 * (i + 1) * expected[i], 1e-12);
    EXPECT_EQ(frame.GetImaginary()[i], 0);
  }
  // 3 and 4 give the root of 9 + 16, and leave a nonzero real entry for Clear to wipe.
  frame.GetImaginary()[1] = 3;
  frame.GetReal()[1] = 4;
  EXPECT_DOUBLE_EQ(frame.GetRootSquare(1), 5);
  frame.Clear(8);
  EXPECT_EQ(frame.GetReal()[1], 0);
}

}  // namespace

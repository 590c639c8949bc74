// The frequency and the THD+N of a recorded sine, measured by numpy: a Blackman-Harris
// window (side lobes below -92 dB), the peak bin refined by a parabola through the log
// magnitudes, and everything outside the fundamental's main lobe counted as distortion
// and noise.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "testsupport/test_support.h"

namespace soundtest {

struct SineAnalysis {
  double frequency = 0;  // Hz
  double thdnDb = 0;     // residual power over total power
  bool valid = false;
};

// One second of one channel of engine samples at the rate, from half a second in (past
// where a filter starts from silence); the samples hold at least a second and a half.
inline SineAnalysis AnalyseSine(const std::vector<int>& samples, int rate) {
  SineAnalysis result;
  if (samples.size() < size_t(rate) * 3 / 2) {
    ADD_FAILURE() << "a second and a half of sound is needed";
    return result;
  }
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return result;
  const char* script = R"(
import sys, numpy as np
rate = int(sys.argv[1])
x = np.frombuffer(sys.stdin.buffer.read(), dtype='<i4').astype(np.float64)
x = x - x.mean()
n = len(x)
t = np.arange(n) / n
w = 0.35875 - 0.48829 * np.cos(2 * np.pi * t) + 0.14128 * np.cos(4 * np.pi * t) \
    - 0.01168 * np.cos(6 * np.pi * t)
power = np.abs(np.fft.rfft(x * w)) ** 2
k = int(np.argmax(power[1:])) + 1
a, b, c = np.log(power[k - 1:k + 2])
offset = 0.5 * (a - c) / (a - 2 * b + c)
lobe = slice(max(k - 6, 0), k + 7)
fundamental = power[lobe].sum()
residual = power.sum() - fundamental
print(repr((k + offset) * rate / n), repr(10 * np.log10(residual / fundamental)))
)";
  std::string bytes(reinterpret_cast<const char*>(samples.data() + rate / 2),
                    size_t(rate) * sizeof(int));
  qmtest::ToolResult r =
      qmtest::RunTool({qmtest::PythonProgram(), "-c", script, std::to_string(rate)}, bytes);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  if (r.exitCode != 0) return result;
  char* end = nullptr;
  result.frequency = std::strtod(r.out.c_str(), &end);
  result.thdnDb = std::strtod(end, nullptr);
  result.valid = true;
  return result;
}

}  // namespace soundtest

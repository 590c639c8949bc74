// The delay sweep of a chorus or flanger on a 1 kHz tone, measured by numpy: each 10 ms
// window's tone is cross-correlated with the input's, and the phase lag of the analysed
// signal gives its delay (unwrapped from window to window), and the lag at which that
// series best repeats itself gives the modulation period.
#pragma once

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "llib/media/sound_pump_test_support.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"
#include "testsupport/test_support.h"

namespace sweeptest {

constexpr int kRate = 44100;

// A 1 kHz stereo tone of seconds at 0.3 of full scale (room for the copies), made by sox.
inline bool MakeTone(const std::string& path, int seconds) {
  return wavetest::RunTool({"sox", "-D", "-r", "44100", "-c", "2", "-n", "-b", "16", path, "synth",
                            std::to_string(seconds), "sine", "1000", "vol", "0.3"});
}

// The tone through a stage, saved by the copy pump and decoded by ffmpeg to raw s16.
template <class Open>
inline bool Render(const std::string& tone, const std::string& raw, Open open) {
  const std::string wave = raw + ".wav";
  {
    LSoundSource source = LWaveFile::OpenSource(tone.c_str());
    if (source.Error()) return false;
    LPRSourceToSink job("Sweep", open(source), LWaveFile::OpenSinkPCM(wave.c_str(), kRate, 2, 16),
                        false);
    soundtest::RecordingProgress progress;
    if (Process(progress, job) != kLProcessCompleted) return false;
  }
  std::ofstream(raw, std::ios::binary) << wavetest::FFmpegDecode(wave, "s16le");
  return true;
}

// The analysed signal: "wet" the left output less the input, "copy1" and "copy2" the
// chorus's two copies taken apart (left has them at 1 and 1/2 of the gain, right at 1/2
// and 1), "all" the left output as it is.
struct Sweep {
  double worstFrames = 1e9;  // largest distance of the delay from D + A sin(step n)
  double periodSeconds = 0;
};

inline Sweep Measure(const std::string& input, const std::string& output, const char* kind,
                     double expectedPeriod, double d, double a, double step) {
  const char* script = R"(
import sys, numpy as np
f = sys.stdin.read().split()
x = np.fromfile(f[0], '<i2').reshape(-1, 2).astype(float)
y = np.fromfile(f[1], '<i2').reshape(-1, 2).astype(float)
kind, T, D, A, step = f[2], float(f[3]), float(f[4]), float(f[5]), float(f[6])
n = min(len(x), len(y)); x = x[:n]; y = y[:n]
wl, wr = y[:, 0] - x[:, 0], y[:, 1] - x[:, 1]
s = {'wet': wl, 'copy1': 2 * wl - wr, 'copy2': 2 * wr - wl, 'all': y[:, 0]}[kind]
w = 441; omega = 2 * np.pi * 1000 / 44100
k = n // w
e = np.exp(-1j * omega * np.arange(k * w))
zx = (x[:k * w, 0] * e).reshape(k, w).sum(1)
zs = (s[:k * w] * e).reshape(k, w).sum(1)
u = zs * np.conj(zx) / np.abs(zx) ** 2
first = int((D + A) / w) + 2
u = u[first:]
m = np.arange(k * w).reshape(k, w)[first:]
predicted = D + A * np.sin(step * m).mean(1)
measured = np.unwrap(-np.angle(u)) / omega
P = 44.1
measured += predicted[0] - measured[0] + ((measured[0] - predicted[0] + P / 2) % P - P / 2)
worst = np.abs(measured - predicted).max()
L0 = T * 100
lags = np.arange(max(2, int(L0 * 0.6)), min(len(u) // 2, int(L0 * 1.4)))
cost = np.array([np.mean(np.abs(u[L:] - u[:-L]) ** 2) for L in lags])
i = int(np.argmin(cost)); L = float(lags[i])
if 0 < i < len(cost) - 1:
    c0, c1, c2 = cost[i - 1], cost[i], cost[i + 1]
    L += 0.5 * (c0 - c2) / (c0 - 2 * c1 + c2)
print('%.4f %.6f' % (worst, L / 100))
)";
  std::ostringstream in;
  in << input << ' ' << output << ' ' << kind << ' ' << expectedPeriod << ' ' << d << ' ' << a
     << ' ' << step;
  std::vector<std::string> lines = qmtest::PythonLines(script, in.str());
  Sweep result;
  if (lines.size() == 1) std::istringstream(lines[0]) >> result.worstFrames >> result.periodSeconds;
  return result;
}

}  // namespace sweeptest

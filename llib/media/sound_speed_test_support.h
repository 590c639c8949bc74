// Tones made by sox, read through a speed stage, and measured by numpy: the strongest
// frequency of stretches of one channel and where the sound starts and ends; and a ramp
// of any length made as it is read.
#pragma once

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "llib/media/sound_source.h"
#include "llib/media/wave_file.h"
#include "llib/media/wave_test_support.h"
#include "testsupport/test_support.h"

namespace speedtest {

// Frame f holds f + 1 on the left and -(f + 1) on the right, made as it is read, for
// any length (past 2^31 frames too).
class RampSource : public LSoundSourceBase {
public:
  RampSource(int rate, unsigned char channels, int64_t frames)
      : LSoundSourceBase(rate, channels, kLSoundMaxSampleMix), end(frames) {}
  void Read(int* buffer, int frames) override {
    for (int f = 0; f < frames; ++f, ++position) {
      const int v = position >= 0 && position < end ? static_cast<int>(position % 100000000) + 1 : 0;
      for (int c = 0; c < GetChannels(); ++c) buffer[f * GetChannels() + c] = c % 2 ? -v : v;
    }
  }
  int64_t GetPositionSample() override { return position; }
  int64_t GetEndSample() override { return end; }
  void Seek(int64_t frame) override { position = frame; }

private:
  int64_t end;
  int64_t position = 0;
};

// sox synth arguments after the length, e.g. {"sine", "1000"} or {"sine", "200-2000"}.
inline LSoundSource SoxTone(const qmtest::TempDir& dir, const std::string& name, int rate, int channels,
                            double seconds, const std::vector<std::string>& synth) {
  const std::string path = dir.file(name);
  std::vector<std::string> argv = {"sox", "-D", "-r", std::to_string(rate), "-c", std::to_string(channels),
                                   "-n", "-b", "16", path, "synth", std::to_string(seconds)};
  argv.insert(argv.end(), synth.begin(), synth.end());
  argv.insert(argv.end(), {"vol", "0.5"});
  if (!wavetest::RunTool(argv)) return LSoundSource();
  return LWaveFile::OpenSource(path.c_str());
}

// frames frames of the source in pieces of piece frames.
inline std::vector<int> ReadFrames(const LSoundSource& source, int64_t frames, int piece = 1000) {
  std::vector<int> out(size_t(frames) * source.GetChannels());
  for (int64_t done = 0; done < frames;) {
    int n = static_cast<int>(frames - done < piece ? frames - done : piece);
    source.Get()->Read(out.data() + done * source.GetChannels(), n);
    done += n;
  }
  return out;
}

struct Measure {
  std::vector<double> frequencies;  // of each stretch asked for
  double bin = 0;                   // the width of one bin of those transforms, Hz
  long long first = -1, last = -1;  // the first and last frame above a tenth of the peak
  double outOfBand = 0;             // dB of the strongest frequency off the tone in `band`
};

// Channel 0 of the samples; each stretch is `length` frames from its start frame. band
// (start, length, Hz): the energy more than 300 Hz off the tone there, to the tone's, in dB.
inline Measure Analyse(const std::vector<int>& samples, int channels, int rate, const std::vector<long long>& starts,
                       int length, long long bandStart = -1, int bandLength = 0, double tone = 0) {
  Measure m;
  std::ostringstream input;
  input << channels << ' ' << rate << ' ' << length << ' ' << bandStart << ' ' << bandLength << ' ' << tone << '\n';
  for (long long s : starts) input << s << ' ';
  input << '\n';
  qmtest::TempDir dir;
  const std::string raw = dir.file("samples.raw");
  qmtest::WriteFile(raw, std::string(reinterpret_cast<const char*>(samples.data()), samples.size() * sizeof(int)));
  input << raw << '\n';
  const std::vector<std::string> lines = qmtest::PythonLines(R"(
import sys, numpy as np
head = sys.stdin.readline().split()
ch, rate, n, bs, bl, tone = int(head[0]), int(head[1]), int(head[2]), int(head[3]), int(head[4]), float(head[5])
starts = [int(v) for v in sys.stdin.readline().split()]
x = np.fromfile(sys.stdin.readline().strip(), dtype='<i4').reshape(-1, ch)[:, 0].astype(float)
freqs = []
for s in starts:
    seg = x[s:s + n] * np.hanning(n)
    spec = np.abs(np.fft.rfft(seg))
    freqs.append(np.argmax(spec) * rate / n)
print(' '.join(repr(f) for f in freqs))
print(repr(rate / n))
loud = np.nonzero(np.abs(x) > 0.1 * np.abs(x).max())[0] if len(x) and np.abs(x).max() > 0 else []
print(loud[0] if len(loud) else -1, loud[-1] if len(loud) else -1)
if bs >= 0:
    seg = x[bs:bs + bl] * np.hanning(bl)
    spec = np.abs(np.fft.rfft(seg))
    f = np.arange(len(spec)) * rate / bl
    off = spec[np.abs(f - tone) > 300].max()
    print(repr(20 * np.log10(max(off, 1e-12) / spec.max())))
else:
    print(0)
)", input.str());
  if (lines.size() != 4) {
    ADD_FAILURE() << "numpy gave " << lines.size() << " lines";
    return m;
  }
  std::istringstream f(lines[0]);
  for (double v; f >> v;) m.frequencies.push_back(v);
  m.bin = std::stod(lines[1]);
  std::istringstream fl(lines[2]);
  fl >> m.first >> m.last;
  m.outOfBand = std::stod(lines[3]);
  return m;
}

}  // namespace speedtest

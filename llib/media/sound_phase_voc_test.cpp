// The phase vocoder: its sizes and hops, the input it reads per output, positions in
// output time, and sox tones stretched and squeezed with the pitch kept (numpy).
#include "llib/media/sound_phase_voc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <vector>

#include "llib/media/sound_speed.h"
#include "llib/media/sound_speed_test_support.h"
#include "llib/media/sound_test_support.h"
#include "llib/media/wave_test_support.h"

// Counts the allocations of the thread that arms it, to show a frame allocates nothing.
namespace {
thread_local bool countAllocations = false;
std::atomic<long> allocations{0};
void* Allocate(size_t size) {
  if (countAllocations) allocations.fetch_add(1);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using soundtest::VectorSource;

LSoundSource Noise(int rate, int channels, int frames, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(-200000, 200000);
  std::vector<int> samples(size_t(frames) * channels);
  for (int& v : samples) v = value(random);
  return LSoundSource(new VectorSource(rate, static_cast<unsigned char>(channels), kLSoundMaxSample16, samples));
}

LSoundSource Open(double x, std::vector<int> samples, int channels = 1) {
  LSoundSource input(new VectorSource(44100, static_cast<unsigned char>(channels), kLSoundMaxSample16, std::move(samples)));
  return LSPPhaseVoc(x, true).OpenSource(input);
}

TEST(PhaseVoc, FrameSizeAndHopsFollowTheRateAndFactor) {
  const struct {
    int rate, n, hs;
  } cases[] = {{8000, 256, 32}, {22050, 1024, 128}, {44100, 2048, 256}, {48000, 2048, 256}, {96000, 4096, 512}};
  for (const auto& c : cases) {
    LSRCPhaseVoc voc(Noise(c.rate, 1, 10, 1), 1, false, 3, 50);
    EXPECT_EQ(voc.GetFrameSize(), c.n) << c.rate;
    EXPECT_EQ(voc.GetOutputHop(), c.hs) << c.rate;
    EXPECT_EQ(voc.GetInputHop(), c.hs) << c.rate;
  }
  const struct {
    double x;
    int ha;
  } hops[] = {{0.5, 128}, {2, 512}, {1.001953125, 257}, {0.0009765625, 1}, {0.001, 1}, {1e-9, 1}};
  for (const auto& h : hops) EXPECT_EQ(LSRCPhaseVoc(Noise(44100, 1, 10, 1), h.x, false, 3, 50).GetInputHop(), h.ha);
  // The smallest hop still plays (a hop of 0 divided by zero).
  LSoundSource tiny(new LSRCPhaseVoc(Noise(44100, 2, 5000, 2), 0.001, false, 3, 50));
  std::vector<int> out = speedtest::ReadFrames(tiny, 3000);
  EXPECT_EQ(tiny.GetMaxSample(), 2 * kLSoundMaxSample16);
}

TEST(PhaseVoc, ReadsTheInputAtTheFactorPerOutputHop) {
  const struct {
    double x;
    int perHop;
  } cases[] = {{0.5, 128}, {1, 256}, {2, 512}};
  for (const auto& c : cases) {
    LSoundSource input = Noise(44100, 2, 200000, 3);
    LSoundSource voc(new LSRCPhaseVoc(input, c.x, false, 3, 50));
    speedtest::ReadFrames(voc, 256, 256);
    int64_t before = input.GetPositionSample();
    speedtest::ReadFrames(voc, 256 * 20, 256);
    EXPECT_EQ(input.GetPositionSample() - before, 20 * c.perHop) << c.x;
  }
}

TEST(PhaseVoc, TimeScaledPositionsEndsAndSeeks) {
  LSoundSource input = Noise(44100, 2, 88200, 4);
  LSRCPhaseVoc* voc = new LSRCPhaseVoc(input, 2, true, 3, 50);
  LSoundSource source(voc);
  EXPECT_EQ(source.GetEndSample(), 44100);
  source.SeekSample(1000);
  EXPECT_EQ(source.GetPositionSample(), 1000);
  // The input went to 2,000 and was read on by what the first windows need.
  EXPECT_EQ(input.GetPositionSample(), 2000 + 1024);
  speedtest::ReadFrames(source, 2560, 256);
  EXPECT_EQ(source.GetPositionSample(), 1000 + 2560);
  LSoundSource plain(new LSRCPhaseVoc(Noise(44100, 1, 88200, 4), 2, false, 3, 50));
  EXPECT_EQ(plain.GetEndSample(), 88200);
  int32_t offset = -300;
  EXPECT_TRUE(plain.ControlMessage(kLSoundMsgConvertOffset, &offset));
  EXPECT_EQ(offset, -600);
  EXPECT_FALSE(source.ControlMessage(kLSoundMsgConvertOffset, &offset));
  EXPECT_FALSE(plain.ControlMessage(kLSoundMsgPositionCorrection, &offset));
  LSoundSource streaming(new LSRCPhaseVoc(
      LSoundSource(new VectorSource(44100, 1, kLSoundMaxSample16, std::vector<int>(10000), true)), 2, true, 3, 50));
  EXPECT_EQ(streaming.GetEndSample(), 10000 - 2048);
  // A failed input's error is carried.
  EXPECT_EQ(LSoundSource(new LSRCPhaseVoc(LSoundSource(kLSoundErrorUnreadable), 2, true, 3, 50)).GetErrorCode(),
            kLSoundErrorInputFailed);
}

// Past 2^31 input frames the position in output time still follows.
TEST(PhaseVoc, PositionsPastTwoToThe31) {
  LSoundSource voc(new LSRCPhaseVoc(LSoundSource(new speedtest::RampSource(44100, 2, int64_t(1) << 34)), 2, true, 3, 50));
  const int64_t at = (int64_t(1) << 31) + 12345;
  voc.SeekSample(at);
  EXPECT_EQ(voc.GetPositionSample(), at);
  speedtest::ReadFrames(voc, 2560, 256);
  EXPECT_EQ(voc.GetPositionSample(), at + 2560);
}

TEST(PhaseVoc, LargeAndNegativeFactorsTakeTheirPaths) {
  for (double x : {9.0, -9.0, -10.0}) {
    LSoundSource input = Noise(44100, 2, 441000, 5);
    input.SeekSample(input.GetEndSample());
    LSoundSource out = LSPPhaseVoc(x, true).OpenSource(input);
    EXPECT_NE(dynamic_cast<LSRCSpeed*>(out.Get()), nullptr) << x;
    EXPECT_EQ(out.GetEndSample(), static_cast<int64_t>(441000 / std::fabs(x))) << x;
  }
  LSoundSource input = Noise(44100, 2, 44100, 5);
  input.SeekSample(input.GetEndSample());
  LSoundSource out = LSPPhaseVoc(-2, true).OpenSource(input);
  EXPECT_NE(dynamic_cast<LSRCPhaseVoc*>(out.Get()), nullptr);
  EXPECT_EQ(out.GetEndSample(), 22050);
}

// A 1 kHz tone at 2 and 0.5 keeps its pitch within one bin and lasts 1/x as long within a hop.
TEST(PhaseVoc, ToneKeepsItsPitchAndScalesItsLength) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  qmtest::TempDir dir;
  for (double x : {2.0, 0.5}) {
    LSoundSource tone = speedtest::SoxTone(dir, "tone.wav", 44100, 2, 2, {"sine", "1000"});
    ASSERT_FALSE(tone.Error());
    LSoundSource out = LSPPhaseVoc(x, true).OpenSource(tone);
    const int64_t end = out.GetEndSample();
    EXPECT_EQ(end, static_cast<int64_t>(88200 / x));
    std::vector<int> samples = speedtest::ReadFrames(out, end + 8192);
    const speedtest::Measure m = speedtest::Analyse(samples, 2, 44100, {end / 4, end / 2}, 16384);
    ASSERT_EQ(m.frequencies.size(), 2u);
    for (double f : m.frequencies) EXPECT_NEAR(f, 1000, m.bin) << x;
    EXPECT_LE(m.first, 256) << x;
    EXPECT_NEAR(double(m.last), double(end), 256) << x;
    std::printf("x %.1f: %.1f and %.1f Hz (bin %.2f), sound from %lld to %lld of %lld\n", x, m.frequencies[0],
                m.frequencies[1], m.bin, m.first, m.last, static_cast<long long>(end));
  }
}

// sox's RMS level of sox tones and a chord, and of the vocoder's output of them written
// to WAVE files, over their middle: within 0.5 dB at every factor (it was up to 1.7 dB
// louder at 4, and grew with the factor).
TEST(PhaseVoc, TheLevelIsTheInputsAtEveryFactor) {
  qmtest::TempDir dir;
  const std::string in = dir.file("in.wav"), out = dir.file("out.wav");
  auto level = [](const std::string& path, double from, double length) {
    const qmtest::ToolResult stats =
        qmtest::RunTool({"sox", path, "-n", "trim", std::to_string(from), std::to_string(length), "stats"});
    const size_t at = stats.err.find("RMS lev dB");
    return at == std::string::npos ? 0.0 : std::atof(stats.err.c_str() + at + 10);
  };
  const std::vector<std::vector<std::string>> sounds = {
      {"sine", "1000"}, {"sine", "440"}, {"sine", "261.6", "sine", "329.6", "sine", "392", "sine", "1500"}};
  for (const std::vector<std::string>& synth : sounds) {
    LSoundSource tone = speedtest::SoxTone(dir, "in.wav", 44100, 1, 4, synth);
    ASSERT_FALSE(tone.Error());
    const double input = level(in, 1, 2);
    for (double x : {0.5, 1.0, 2.0, 4.0}) {
      tone.SeekSample(0);
      LSoundSource stretched = LSPPhaseVoc(x, true).OpenSource(tone);
      std::vector<int> samples = speedtest::ReadFrames(stretched, stretched.GetEndSample());
      for (int& v : samples) v >>= 4;
      ASSERT_TRUE(qmtest::WriteFile(out, wavetest::Wave16(1, 44100, samples)));
      EXPECT_NEAR(level(out, 1 / x, 2 / x), input, 0.5) << synth[1] << " at " << x;
    }
  }
}

// -2 reverses a rising sweep, which then falls, at half the length.
TEST(PhaseVoc, NegativeFactorReversesASweep) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  qmtest::TempDir dir;
  LSoundSource sweep = speedtest::SoxTone(dir, "sweep.wav", 44100, 1, 4, {"sine", "300-3000"});
  ASSERT_FALSE(sweep.Error());
  sweep.SeekSample(sweep.GetEndSample());
  LSoundSource out = LSPPhaseVoc(-2, true).OpenSource(sweep);
  const int64_t end = out.GetEndSample();
  EXPECT_EQ(end, 88200);
  std::vector<int> samples = speedtest::ReadFrames(out, end);
  const speedtest::Measure m = speedtest::Analyse(samples, 1, 44100, {4410, 44100 - 4096, 88200 - 4410 - 8192}, 8192);
  ASSERT_EQ(m.frequencies.size(), 3u);
  EXPECT_GT(m.frequencies[0], m.frequencies[1]);
  EXPECT_GT(m.frequencies[1], m.frequencies[2]);
  // The middle of the output sounds as the middle of the input does.
  sweep.SeekSample(0);
  const speedtest::Measure in =
      speedtest::Analyse(speedtest::ReadFrames(sweep, 176400), 1, 44100, {88200 - 4096}, 8192);
  ASSERT_EQ(in.frequencies.size(), 1u);
  EXPECT_NEAR(m.frequencies[1], in.frequencies[0], 2 * m.bin);
}

// A tone after silence: the silent frames take the per-bin advance, the tone then starts
// its peak tracking from itself, and nothing far off the tone sounds at the joint.
TEST(PhaseVoc, SilenceThenToneHasNoClickAtTheJoint) {
  if (!qmtest::RequirePythonModule("numpy", "python3-numpy")) return;
  std::vector<int> input(44100, 0);
  std::vector<int> tone = soundtest::Sine(88200, 1, 200000, 1000.0 / 44100);
  for (int i = 0; i < 2205; ++i) tone[size_t(i)] = static_cast<int>(tone[size_t(i)] * (i / 2205.0));
  input.insert(input.end(), tone.begin(), tone.end());
  for (double x : {2.0, 0.5}) {
    LSoundSource out = Open(x, input);
    const int64_t end = out.GetEndSample();
    std::vector<int> samples = speedtest::ReadFrames(out, end);
    const int64_t joint = static_cast<int64_t>(44100 / x);
    for (int64_t i = 0; i < joint - 2048; ++i) ASSERT_EQ(samples[size_t(i)], 0) << i;
    const speedtest::Measure m = speedtest::Analyse(samples, 1, 44100, {joint + 8192}, 8192, joint - 2048, 8192, 1000);
    EXPECT_LT(m.outOfBand, -40) << x;
    ASSERT_EQ(m.frequencies.size(), 1u);
    EXPECT_NEAR(m.frequencies[0], 1000, m.bin);
    std::printf("x %.1f: off the tone at the joint %.1f dB\n", x, m.outOfBand);
  }
}

// A train of struck clicks (an instant attack, a 10 ms decay) at 2: every onset sounds
// within one output hop of half its input time.
TEST(PhaseVoc, TransientsKeepTheirOnsets) {
  std::vector<int> input(size_t(44100) * 3, 0);
  std::vector<int64_t> clicks;
  for (int64_t at = 4410; at < 44100 * 3 - 4410; at += 11025) {
    for (int j = 0; j < 2205; ++j)
      input[size_t(at + j)] = static_cast<int>(300000 * std::exp(-j / 441.0) * std::cos(2 * M_PI * 2000 * j / 44100));
    clicks.push_back(at);
  }
  LSoundSource out = Open(2, input);
  std::vector<int> samples = speedtest::ReadFrames(out, out.GetEndSample());
  int largest = 0;
  for (int v : samples) largest = std::max(largest, std::abs(v));
  for (int64_t at : clicks) {
    // The onset: the first sample past a quarter of the loudest, searched from well before.
    int64_t expected = at / 2, from = expected - 1500, onset = -1;
    int near = 0;
    for (int64_t i = std::max<int64_t>(from, 0); i < expected + 1500; ++i) {
      near = std::max(near, std::abs(samples[size_t(i)]));
      if (onset < 0 && std::abs(samples[size_t(i)]) > largest / 4) onset = i;
    }
    ASSERT_GE(onset, 0) << at << ": the loudest near it is " << near << " of " << largest;
    EXPECT_NEAR(double(onset), double(expected), 256) << at;
  }
}

// Clicks of 20 samples, 100 ms apart and each 13 samples further into the analysis hop
// than the one before (every place in it), played at 2: sox finds each one's energy in the
// output within 10 dB of the input's (one in four fell 10 to 33 dB).
TEST(PhaseVoc, EveryShortClickIsHeardAtTwice) {
  qmtest::TempDir dir;
  const std::string in = dir.file("in.wav"), out = dir.file("out.wav");
  std::vector<int> input(size_t(44100) * 5, 0);
  std::vector<int> clicks;
  for (int i = 0; i < 42; ++i) {
    const int at = 4410 + i * (4410 + 13);
    for (int j = 0; j < 20; ++j) input[size_t(at + j)] = 400000;
    clicks.push_back(at);
  }
  std::vector<int> stored = input;
  for (int& v : stored) v >>= 4;
  ASSERT_TRUE(qmtest::WriteFile(in, wavetest::Wave16(1, 44100, stored)));
  LSoundSource fast = Open(2, input);
  std::vector<int> samples = speedtest::ReadFrames(fast, fast.GetEndSample());
  for (int& v : samples) v >>= 4;
  ASSERT_TRUE(qmtest::WriteFile(out, wavetest::Wave16(1, 44100, samples)));
  // The energy of a window of the file, from sox's RMS level over it.
  auto energy = [](const std::string& path, int from, int length) {
    const qmtest::ToolResult stats = qmtest::RunTool(
        {"sox", path, "-n", "trim", std::to_string(from) + "s", std::to_string(length) + "s", "stats"});
    const size_t at = stats.err.find("RMS lev dB");
    if (at == std::string::npos) return -1000.0;
    const double rms = std::atof(stats.err.c_str() + at + 10);
    return rms + 10 * std::log10(double(length));
  };
  for (int at : clicks) {
    const double before = energy(in, at - 1000, 2020), after = energy(out, at / 2 - 1500, 3000);
    EXPECT_GT(after, before - 10) << "the click at " << at;
  }
}

// After one analysis window, a read after a seek sounds as the linear read does from the
// same output frame: the same level per hop within 1 dB, and the same tone.
TEST(PhaseVoc, SeekThenReadMatchesALinearRead) {
  std::vector<int> input = soundtest::Sine(44100 * 4, 2, 200000, 440.0 / 44100);
  auto open = [&] { return Open(2, input, 2); };
  LSoundSource linear = open();
  std::vector<int> all = speedtest::ReadFrames(linear, 88200, 777);
  LSoundSource sought = open();
  const int64_t at = 30000;
  sought.SeekSample(at);
  std::vector<int> after = speedtest::ReadFrames(sought, 20000, 333);
  auto level = [](const int* v, int frames) {
    double sum = 0;
    for (int i = 0; i < frames; ++i) sum += double(v[2 * i]) * v[2 * i];
    return 10 * std::log10(sum / frames + 1);
  };
  for (int64_t hop = 2048; hop + 256 <= 20000; hop += 256) {
    double a = level(all.data() + 2 * (at + hop), 256), b = level(after.data() + 2 * hop, 256);
    EXPECT_NEAR(a, b, 1.0) << hop;
  }
}

// Channels are analysed and resynthesised in pairs: each channel of a stereo input (and
// the last of three) comes out as it does from a mono input of its own.
TEST(PhaseVoc, ChannelsComeOutAsOnTheirOwn) {
  for (int channels : {2, 3}) {
    std::vector<std::vector<int>> own(static_cast<size_t>(channels));
    own[0] = soundtest::Sine(30000, 1, 200000, 440.0 / 44100);
    std::mt19937 random(1);
    std::uniform_int_distribution<int> value(-100000, 100000);
    for (int c = 1; c < channels; ++c) {
      own[size_t(c)] = soundtest::Sine(30000, 1, 150000, (700.0 + 300 * c) / 44100);
      for (int& v : own[size_t(c)]) v += value(random);
    }
    std::vector<int> mixed;
    for (int f = 0; f < 30000; ++f)
      for (int c = 0; c < channels; ++c) mixed.push_back(own[size_t(c)][size_t(f)]);
    std::vector<int> together = speedtest::ReadFrames(Open(1.5, mixed, channels), 15000, 999);
    for (int c = 0; c < channels; ++c) {
      std::vector<int> alone = speedtest::ReadFrames(Open(1.5, own[size_t(c)]), 15000, 999);
      for (int f = 0; f < 15000; ++f)
        ASSERT_NEAR(together[size_t(f) * channels + c], alone[size_t(f)], 1) << channels << " " << c << " " << f;
    }
  }
}

// No frame allocates: 1,000 frames after the first read, counted by the replaced new.
TEST(PhaseVoc, FramesAllocateNothing) {
  LSoundSource voc(new LSRCPhaseVoc(Noise(44100, 2, 400000, 6), 1.5, true, 3, 50));
  std::vector<int> out(2 * 256);
  voc.Get()->Read(out.data(), 256);
  allocations = 0;
  countAllocations = true;
  for (int i = 0; i < 1000; ++i) voc.Get()->Read(out.data(), 256);
  countAllocations = false;
  EXPECT_EQ(allocations.load(), 0);
}

// Random factors in both directions, pieces and seeks: the sanitizers watch every index.
TEST(PhaseVoc, RandomFactorsPiecesAndSeeks) {
  std::mt19937 random(9);
  std::uniform_real_distribution<double> size(std::log(0.01), std::log(20.0));
  std::uniform_int_distribution<int> piece(1, 3000), coin(0, 5);
  for (int trial = 0; trial < 24; ++trial) {
    double x = std::exp(size(random)) * (trial % 2 ? -1 : 1);
    const int rate = trial % 3 == 0 ? 8000 : 44100, channels = 1 + trial % 3;
    LSoundSource input = Noise(rate, channels, rate * 2, unsigned(trial));
    if (x < 0) input.SeekSample(input.GetEndSample());
    LSoundSource out = LSPPhaseVoc(x, true).OpenSource(input);
    ASSERT_FALSE(out.Error());
    const int64_t end = out.GetEndSample();
    std::vector<int> buffer(size_t(3000) * channels);
    for (int step = 0; step < 12; ++step) {
      if (coin(random) == 0) out.SeekSample(std::uniform_int_distribution<int64_t>(-10, end + 10)(random));
      out.Get()->Read(buffer.data(), piece(random));
      EXPECT_GE(out.GetPositionSample(), 0);
    }
  }
}

}  // namespace

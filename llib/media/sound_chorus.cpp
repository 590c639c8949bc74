/*
 * Mixes two swept, delayed copies into the sound through one interleaved ring buffer. The process
 * object holds the settings, which presets, parameters and stored data change, and passes their
 * values to each source it opens, so a source already open keeps its own. The source clamps them
 * once, sizes the ring and derives gains and phase steps; Read then works in place on what the
 * input delivered.
 */
#include "llib/media/sound_chorus.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "llib/gen/formatter.h"
#include "llib/media/gain_arithmetic.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHighestFrequency = 2.0;

struct Preset {
  const char* name;
  LModulatedDelaySettings settings;
};
const Preset kPresets[3] = {
    {"Strong", {40, 0.5, 5, 80}}, {"Medium", {65, 0.5, 5, 80}}, {"Soft", {40, 0.5, 5, 50}}};

}  // namespace

LSPChorus::LSPChorus(int32_t delayMs, double frequency, int32_t depthPercent, int32_t gainPercent)
    : settings{delayMs, frequency, depthPercent, gainPercent} {}

LSoundSource LSPChorus::OpenSource(LSoundSource& input) {
  return LSoundSource(
      new LSRCChorus(input, settings.delay, settings.frequency, settings.depth, settings.gain));
}

char* LSPChorus::GetName(char* buffer) {
  tplsnprintf(buffer, 260, "Chorus");
  return buffer;
}

LPtr<LSoundProcess> LSPChorus::GetNewCopy() const {
  return LPtr<LSoundProcess>(
      new LSPChorus(settings.delay, settings.frequency, settings.depth, settings.gain));
}

// The value is untyped: index 2 must point at a double, the others at a 32-bit int. No range is
// applied here; the source clamps when it is opened.
void LSPChorus::SetParameterByIndex(int index, const void* value) {
  if (!value || index < 0 || index > 3) return;
  if (index == 2) {
    std::memcpy(&settings.frequency, value, sizeof settings.frequency);
    return;
  }
  int32_t v;
  std::memcpy(&v, value, sizeof v);
  (index == 0 ? settings.gain : index == 1 ? settings.delay : settings.depth) = v;
}

void LSPChorus::GetParameterByIndex(int index, LSoundProcessParameter* parameter) {
  if (!parameter) return;
  switch (index) {
    case 0:
      parameter->Init<int>(kLSoundParameterInt, 1, 100, "Gain Percentage", "%");
      parameter->SetValue<int>(settings.gain);
      break;
    case 1:
      parameter->Init<int>(kLSoundParameterInt, 10, 100, "Delay Time", "ms");
      parameter->SetValue<int>(settings.delay);
      break;
    case 2:
      parameter->Init<double>(kLSoundParameterDouble, 0.0, kHighestFrequency,
                              "Modulation Frequency", "Hz");
      parameter->SetValue<double>(settings.frequency);
      break;
    case 3:
      parameter->Init<int>(kLSoundParameterInt, 0, 30, "Modulation Depth", "%");
      parameter->SetValue<int>(settings.depth);
      break;
    default:
      break;
  }
}

void LSPChorus::SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const {
  LSoundProcess::SaveToSDF(writer);
  settings.Save(writer);
}

void LSPChorus::LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) {
  settings.LoadInOrder(it);
}

void LSPChorus::GetPresetsName(int index, char* buffer) {
  if (index < 0 || index >= 3 || !buffer) return;
  tplsnprintf(buffer, 260, "%s", kPresets[index].name);
}

void LSPChorus::SetPreset(int index) {
  if (index >= 0 && index < 3) settings = kPresets[index].settings;
}

int LSPChorus::GetIndexInPreset() {
  for (int i = 0; i < 3; ++i)
    if (settings.Matches(kPresets[i].settings)) return i;
  return -1;
}

LSRCChorus::LSRCChorus(const LSoundSource& source, int32_t delayMs, double frequency,
                       int32_t depthPercent, int32_t gainPercent)
    : LSoundProcessBase(source) {
  // Two copies at up to full gain each on top of the input.
  SetMaxSample(std::max(GetMaxSample(), kLSoundMaxSampleMix));
  const LModulatedDelaySettings s =
      LModulatedDelaySettings{delayMs, frequency, depthPercent, gainPercent}.Clamped(
          kHighestFrequency);
  const int rate = std::max(GetSampleRate(), 1);
  const int64_t d = LSoundTime(s.delay).GetSamples(rate);
  const int64_t a = int64_t(s.depth) * d / 100;
  const int64_t samples = (d + a + 2) * std::max<int>(GetChannels(), 1);
  if (samples <= kLModulatedDelayLongestRing)
    ring.reset(new (std::nothrow) int32_t[size_t(samples)]);
  if (ring) {
    centre = int32_t(d);
    depth = double(a);
    lineFrames = int32_t(d + a + 2);
    length = uint32_t(samples);
    std::fill(ring.get(), ring.get() + length, 0);
  }
  g1 = s.gain / 100.0;
  g2 = s.gain / 100.0 * 0.5;
  // A cycle is 2 pi, so 1.5 pi gives 0.75 of the frequency: 0.5 Hz sweeps at 0.375 Hz here and at
  // 0.625 Hz below.
  step1 = s.frequency * 1.5 * kPi / rate;
  step2 = s.frequency * 2.5 * kPi / rate;
}

void LSRCChorus::Read(int* buffer, int frames) {
  input.Read(buffer, frames);
  if (Error() || frames <= 0 || !ring) return;
  const uint32_t c = uint32_t(GetChannels());
  int32_t* r = ring.get();
  for (int f = 0; f < frames; ++f) {
    const double s1 = std::sin(phase1);
    phase1 += step1;
    const double s2 = std::sin(phase2);
    phase2 += step2;
    // The depth is at most 100 % of the centre, so neither delay falls below zero and the unsigned
    // casts hold.
    const double d1 = s1 * depth + centre, d2 = s2 * depth + centre;
    const uint32_t m1 = uint32_t(d1), m2 = uint32_t(d2);
    // The fraction weights two neighbouring frames: a delay of 1920.25 takes 3/4 of the sample
    // 1920 frames back and 1/4 of the one 1921 back.
    const double f1 = d1 - m1, f2 = d2 - m2;
    // w < L and c (m + 1) < L, so each index lies in [0, 2L) before the one subtraction.
    auto back = [&](uint32_t by) {
      const uint32_t i = length + w - by;
      return i >= length ? i - length : i;
    };
    uint32_t i1 = back(c * m1), j1 = back(c + c * m1), i2 = back(c * m2), j2 = back(c + c * m2);
    int* frame = buffer + size_t(f) * c;
    for (uint32_t k = 0; k < c; ++k) {
      const int32_t x = frame[k];
      // Stored before the copies are read, so that a delay of zero finds the current sample.
      r[w] = x;
      const double ga = k % 2 ? g2 : g1, gb = k % 2 ? g1 : g2;
      // Summed in 64 bits, since three loud parts can exceed 32 before Saturate. At 80 % gain a
      // steady 1000 gives 1000 + 800 + 400 = 2200 in either channel.
      int64_t y = int64_t(x) + int64_t((r[i1] * (1 - f1) + r[j1] * f1) * ga);
      y += int64_t((r[i2] * (1 - f2) + r[j2] * f2) * gb);
      frame[k] = lgain::Saturate(y);
      if (++w == length) w = 0;
      if (++i1 == length) i1 = 0;
      if (++j1 == length) j1 = 0;
      if (++i2 == length) i2 = 0;
      if (++j2 == length) j2 = 0;
    }
  }
}

void LSRCChorus::Seek(int64_t frame) {
  // Sound from before the jump would otherwise echo after it. The write position can stay: in a
  // ring of zeros every start is alike.
  if (ring) std::fill(ring.get(), ring.get() + length, 0);
  LSoundProcessBase::Seek(frame);
}

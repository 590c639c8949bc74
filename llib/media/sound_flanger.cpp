/*
 * Mixes the input with one copy of itself read from a ring buffer at a delay swept by a sine.
 * LSPFlanger holds the settings as they were set, with their parameters, presets and storage;
 * OpenSource hands them by value to a new LSRCFlanger, which clamps them and does the sound. There
 * Rebuild sizes the ring and derives the gain and the sine's step, and Read relies on those sizes
 * to stay inside the ring. Without a ring the input passes unchanged.
 */
#include "llib/media/sound_flanger.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "llib/gen/formatter.h"
#include "llib/media/gain_arithmetic.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHighestFrequency = 10.0;

struct Preset {
  const char* name;
  LModulatedDelaySettings settings;
};
// The presets differ in gain alone. All sweep the delay by 70 % of 5 ms, so from 1.5 to 8.5 ms.
const Preset kPresets[3] = {
    {"Strong", {5, 5.0, 70, 100}}, {"Medium", {5, 5.0, 70, 90}}, {"Soft", {5, 5.0, 70, 50}}};

}  // namespace

LSPFlanger::LSPFlanger(int32_t delayMs, double frequency, int32_t depthPercent, int32_t gainPercent)
    : settings{delayMs, frequency, depthPercent, gainPercent} {}

LSoundSource LSPFlanger::OpenSource(LSoundSource& input) {
  return holder.Hold(
      new LSRCFlanger(input, settings.delay, settings.frequency, settings.depth, settings.gain));
}

char* LSPFlanger::GetName(char* buffer) {
  tplsnprintf(buffer, 260, "Flanger");
  return buffer;
}

LPtr<LSoundProcess> LSPFlanger::GetNewCopy() const {
  return LPtr<LSoundProcess>(
      new LSPFlanger(settings.delay, settings.frequency, settings.depth, settings.gain));
}

void LSPFlanger::SetParameterByIndex(int index, const void* value) {
  if (!value || index < 0 || index > 3) return;
  if (index == 1) {
    // The caller must point to a double for index 1 and to a 32-bit int for the others. Copying
    // the bytes asks no alignment of the pointer, and the value is stored unclamped.
    std::memcpy(&settings.frequency, value, sizeof settings.frequency);
    return;
  }
  int32_t v;
  std::memcpy(&v, value, sizeof v);
  (index == 0 ? settings.delay : index == 2 ? settings.depth : settings.gain) = v;
}

void LSPFlanger::GetParameterByIndex(int index, LSoundProcessParameter* parameter) {
  if (!parameter) return;
  switch (index) {
    case 0:
      parameter->Init<int>(kLSoundParameterInt, 0, 100, "Delay", "ms");
      parameter->SetValue<int>(settings.delay);
      break;
    case 1:
      parameter->Init<double>(kLSoundParameterDouble, 0.0, kHighestFrequency,
                              "Modulation Frequency", "Hz");
      parameter->SetValue<double>(settings.frequency);
      break;
    case 2:
      parameter->Init<int>(kLSoundParameterInt, 0, 100, "Modulation Depth", "%");
      parameter->SetValue<int>(settings.depth);
      break;
    case 3:
      parameter->Init<int>(kLSoundParameterInt, 0, 100, "Gain", "%");
      parameter->SetValue<int>(settings.gain);
      break;
    default:
      break;
  }
}

void LSPFlanger::SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const {
  LSoundProcess::SaveToSDF(writer);
  settings.Save(writer);
}

void LSPFlanger::LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) {
  settings.LoadInOrder(it);
}

void LSPFlanger::GetPresetsName(int index, char* buffer) {
  if (index < 0 || index >= 3 || !buffer) return;
  tplsnprintf(buffer, 260, "%s", kPresets[index].name);
}

void LSPFlanger::SetPreset(int index) {
  if (index >= 0 && index < 3) settings = kPresets[index].settings;
}

int LSPFlanger::GetIndexInPreset() {
  for (int i = 0; i < 3; ++i)
    if (settings.Matches(kPresets[i].settings)) return i;
  return -1;
}

LSRCFlanger::LSRCFlanger(const LSoundSource& source, int32_t delayMs, double frequency,
                         int32_t depthPercent, int32_t gainPercent)
    : LSoundProcessBase(source),
      settings(LModulatedDelaySettings{delayMs, frequency, depthPercent, gainPercent}.Clamped(
          kHighestFrequency)) {
  // One copy at up to full gain on top of the input.
  SetMaxSample(std::max(GetMaxSample(), kLSoundMaxSampleMix));
  Rebuild();
}

// At 44100 Hz stereo, 5 ms and 70 % give a centre of 220 frames, a swing of 154 and a ring of (154
// + 220 + 2) * 2 = 752 samples. The two extra frames are the one being written and the older
// neighbour that interpolation reads.
void LSRCFlanger::Rebuild() {
  const int rate = std::max(GetSampleRate(), 1);
  const int64_t d = int64_t(settings.delay) * rate / 1000;
  const int64_t a = d * settings.depth / 100;
  const int64_t samples = (a + d + 2) * std::max<int>(GetChannels(), 1);
  g = settings.gain / 100.0;
  step = settings.frequency * 2 * kPi / rate;
  if (samples != length || !ring) {
    // The old ring goes before the new one is asked for, so the two never take memory together.
    // Length 0 marks that there is none until the allocation succeeds.
    ring.reset();
    length = 0;
    if (samples <= kLModulatedDelayLongestRing)
      ring.reset(new (std::nothrow) int32_t[size_t(samples)]);
  }
  if (!ring) {
    centre = lineFrames = 0;
    depth = 0;
    return;
  }
  centre = int32_t(d);
  depth = double(a);
  lineFrames = int32_t(a + d + 2);
  length = samples;
  // A ring of unchanged length is kept, so it has to be cleared of its old sound here.
  std::fill(ring.get(), ring.get() + length, 0);
  w = 0;
}

void LSRCFlanger::Read(int* buffer, int frames) {
  input.Read(buffer, frames);
  if (Error() || frames <= 0 || !ring) return;
  const uint32_t c = uint32_t(GetChannels());
  const uint32_t l = uint32_t(length);
  int32_t* r = ring.get();
  for (int f = 0; f < frames; ++f) {
    const double s = std::sin(phase);
    phase += step;
    // The swing is at most the centre delay, as depth is clamped to 100 %, so this is never
    // negative and converts to unsigned without wrapping.
    const double d = s * depth + centre;
    const uint32_t m = uint32_t(d);
    const double fr = d - m;
    int* frame = buffer + size_t(f) * c;
    for (uint32_t k = 0; k < c; ++k) {
      const int32_t x = frame[k];
      // Written before the read below, so that a delay of 0 finds the current sample.
      r[w] = x;
      // w < L and c (m + 1) < L: one subtraction brings each index into the ring.
      uint32_t at = l + w - c * m, previous = at - c;
      if (at >= l) at -= l;
      if (previous >= l) previous -= l;
      const int32_t now = r[at], before = r[previous];
      // Linear interpolation: a delay of 220.25 takes three quarters of the sample 220 frames back
      // and one quarter of the one 221 back. The copy is cut towards zero, and the sum is formed
      // in 64 bits before it is saturated.
      frame[k] = lgain::Saturate(int64_t(x) + int64_t((now * (1 - fr) + before * fr) * g));
      if (++w == l) w = 0;
    }
  }
}

void LSRCFlanger::Seek(int64_t frame) {
  // Otherwise sound from before the seek would be mixed in at the new position. The write index
  // may stay where it is, since the whole ring is zero.
  if (ring) std::fill(ring.get(), ring.get() + length, 0);
  LSoundProcessBase::Seek(frame);
}

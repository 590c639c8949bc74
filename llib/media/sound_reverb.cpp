/*
 * Mixes a damped, decaying echo of the first two channels with the direct sound. LSPReverb3 keeps
 * the editable settings and their parameter, preset and file forms; OpenSource copies them into an
 * LSRCReverb3, so later edits do not reach a source already open. There the constructor sizes the
 * delay lines, and Update clears them and derives the gains. Read and Seek share one path, Fetch
 * into the float arrays and then ComputeReverb, with the filters carrying their state from piece
 * to piece.
 */
#include "llib/media/sound_reverb.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "llib/gen/formatter.h"

namespace {

constexpr int32_t kShortestDecay = 1, kLongestDecay = 4000;
constexpr int kMostDiffusion = 100;
constexpr uint16_t kChunkDecay = 0x2001, kChunkDiffusion = 0x2002, kChunkWet = 0x2003,
                   kChunkDry = 0x2004;

// Delays in samples at 44,100 Hz; the constructor scales them to the input's rate.
constexpr int32_t kCombLengths[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int32_t kAllPassLengths[4] = {556, 441, 341, 225};
// Lengthens the right side's delays before scaling, 1116 to 1139 for example, so the two sides
// ring differently although they are fed the same sum.
constexpr int32_t kRightSpread = 23;
// Longer delays only come from rates no device has.
constexpr float kLongestDelay = float(1 << 22);
// Beyond this a float has no exact integer and the cast would be undefined past 32 bits.
constexpr float kLoudest = float(1 << 23);

struct Preset {
  const char* name;
  int32_t decay;
};
constexpr Preset kPresets[4] = {
    {"Living Room", 50}, {"Bathroom", 250}, {"Auditorium", 500}, {"Hangar", 1000}};

int32_t ClampDecay(int32_t v) { return std::clamp(v, kShortestDecay, kLongestDecay); }
unsigned char ClampDiffusion(int v) {
  return static_cast<unsigned char>(std::clamp(v, 0, kMostDiffusion));
}

// Truncates: 1139 at half the rate is 569.5 and gives 569. The cap is tested before the cast,
// which keeps the cast in range, and a NaN fails both comparisons and gives 0.
int32_t DelayAt(int32_t length, float scale) {
  const float v = float(length) * scale;
  return v >= kLongestDelay ? int32_t(kLongestDelay) : v > 0 ? static_cast<int32_t>(v) : 0;
}

int ToSample(float v) {
  // Only NaN differs from itself; std::clamp would let it through to an undefined cast.
  if (!(v == v)) return 0;
  return static_cast<int>(std::clamp(v, -kLoudest, kLoudest));
}

}  // namespace

LSPReverb3::LSPReverb3(int32_t decayMs, int diffusionValue, LdB<signed char> wetLevel,
                       LdB<signed char> dryLevel)
    : decay(ClampDecay(decayMs)),
      diffusion(ClampDiffusion(diffusionValue)),
      wet(wetLevel),
      dry(dryLevel) {}

LSoundSource LSPReverb3::OpenSource(LSoundSource& input) {
  return LSoundSource(new LSRCReverb3(input, decay, diffusion, wet, dry));
}

char* LSPReverb3::GetName(char* buffer) {
  tplsnprintf(buffer, 260, "Reverb");
  return buffer;
}

LPtr<LSoundProcess> LSPReverb3::GetNewCopy() const {
  auto* copy = new LSPReverb3(decay, diffusion, wet, dry);
  // The constructor has clamped decay, so a 9,000 stored by SetParameterByIndex would otherwise
  // become 4,000 in the copy.
  copy->decay = decay;  // a parameter value stays as it was set
  return LPtr<LSoundProcess>(copy);
}

void LSPReverb3::SetParameterByIndex(int index, const void* value) {
  if (!value) return;
  if (index == 0) {
    std::memcpy(&decay, value, sizeof decay);
  } else if (index >= 1 && index <= 3) {
    unsigned char byte;
    // Copied as a raw byte, then reinterpreted as signed for the levels: 244 becomes -12 dB.
    std::memcpy(&byte, value, 1);
    if (index == 1) diffusion = byte;
    if (index == 2) wet = LdB<signed char>(static_cast<signed char>(byte));
    if (index == 3) dry = LdB<signed char>(static_cast<signed char>(byte));
  }
}

void LSPReverb3::GetParameterByIndex(int index, LSoundProcessParameter* parameter) {
  if (!parameter) return;
  if (index == 0) {
    parameter->Init<int>(kLSoundParameterInt, kShortestDecay, kLongestDecay, "Decay", "ms");
    parameter->SetValue<int>(decay);
  } else if (index == 1) {
    parameter->Init<unsigned char>(kLSoundParameterByte, 0, kMostDiffusion, "Diffusion", "");
    parameter->SetValue<unsigned char>(diffusion);
  } else if (index == 2 || index == 3) {
    parameter->Init<LdB<signed char>>(kLSoundParameterDB, LdB<signed char>(-127),
                                      LdB<signed char>(127), index == 2 ? "Wet" : "Dry", "dB");
    parameter->SetValue<LdB<signed char>>(index == 2 ? wet : dry);
  }
}

void LSPReverb3::SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const {
  LSoundProcess::SaveToSDF(writer);
  writer.WriteInt(kChunkDecay, decay);
  writer.WriteInt(kChunkDiffusion, diffusion);
  writer.WriteInt(kChunkWet, wet.GetLin());
  writer.WriteInt(kChunkDry, dry.GetLin());
}

// Dispatches on the chunk's ID, so order does not matter. An unreadable decay keeps the current
// value, whereas diffusion becomes 0 and a level is set from a linear gain of 0.
void LSPReverb3::LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) {
  int32_t v;
  switch (chunk.GetID()) {
    case kChunkDecay:
      if (chunk.ReadInt(v)) decay = v;
      break;
    case kChunkDiffusion:
      diffusion = chunk.ReadInt(v) ? ClampDiffusion(v) : 0;
      break;
    case kChunkWet:
      wet.SetLin(chunk.ReadInt(v) ? v : 0);
      break;
    case kChunkDry:
      dry.SetLin(chunk.ReadInt(v) ? v : 0);
      break;
    default:
      break;
  }
}

void LSPReverb3::LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) {
  int32_t v;
  for (int field = 0; field < 4 && it.IsValid(); ++field) {
    // Fields go by position, not ID: the iterator enters on the decay and is advanced only between
    // fields, so after four fields it rests on the last one rather than past it. An unreadable
    // value still uses up its place.
    if (field > 0 && (!it.Next() || !it.IsValid())) break;
    if (!it.GetChunk().ReadInt(v)) continue;
    if (field == 0) decay = v;
    if (field == 1) diffusion = ClampDiffusion(v);
    if (field == 2) wet.SetLin(v);
    if (field == 3) dry.SetLin(v);
  }
}

void LSPReverb3::GetPresetsName(int index, char* buffer) {
  if (index < 0 || index >= 4 || !buffer) return;
  tplsnprintf(buffer, 260, "%s", kPresets[index].name);
}

void LSPReverb3::SetPreset(int index) {
  if (index < 0 || index >= 4) return;
  decay = kPresets[index].decay;
  // GetIndexInPreset looks for this same 50, so the two must change together.
  diffusion = 50;
  wet = dry = LdB<signed char>(0);
}

int LSPReverb3::GetIndexInPreset() {
  for (int i = 0; i < 4; ++i)
    if (kPresets[i].decay == decay && diffusion == 50) return i;
  return -1;
}

LSRCReverb3::LSRCReverb3(const LSoundSource& source, int32_t decayMs, int diffusionValue,
                         LdB<signed char> wetL, LdB<signed char> dryL)
    : LSoundProcessBase(source),
      decay(ClampDecay(decayMs)),
      diffusion(ClampDiffusion(diffusionValue)),
      wetLevel(wetL),
      dryLevel(dryL) {
  // The dry scale is 2 and the wet up to 3 times the level: the sum passes full scale.
  SetMaxSample(std::max(GetMaxSample(), kLSoundMaxSampleMix));
  const float scale = float(GetSampleRate()) / 44100.0f;
  for (int side = 0; side < 2; ++side) {
    const int32_t spread = side ? kRightSpread : 0;
    for (int i = 0; i < kCombs; ++i) combs[side][i].Init(DelayAt(kCombLengths[i] + spread, scale));
    for (int i = 0; i < kAllPasses; ++i)
      allPasses[side][i].Init(DelayAt(kAllPassLengths[i] + spread, scale), 0.5f);
  }
  samples.reset(new int[size_t(kPiece) * std::max<int>(GetChannels(), 1)]);
  for (auto* a : {&inLeft, &inRight, &outLeft, &outRight}) a->reset(new float[kPiece]);
  Update();
}

void LSRCReverb3::Update() {
  for (auto& side : combs)
    for (CombFilter& c : side) c.ClearBuffer();
  for (auto& side : allPasses)
    for (APFilter& a : side) a.ClearBuffer();
  // Decay 1,000 gives 0.25 * 0.28 + 0.7 = 0.77, and the longest, 4,000, gives 0.98: feedback stays
  // below 1, so the tail dies away.
  roomSize = float(decay) / 4000.0f * 0.28f + 0.7f;
  damp = float(diffusion) / 100.0f * 0.4f;
  wet = float(wetLevel.GetLinFloat()) * 3.0f;
  wet1 = wet;
  // The cross gain is 0, so neither side's echo enters the other; mono output therefore rests on
  // the left filters alone.
  wet2 = wet * 0.0f;
  dryScale = float(dryLevel.GetLinFloat()) * 2.0f;
  inputGain = 0.015f;
  for (auto& side : combs)
    for (CombFilter& c : side) {
      c.feedback = roomSize;
      c.damp1 = damp;
      c.damp2 = 1.0f - damp;
    }
}

void LSRCReverb3::ComputeReverb(int frames) {
  for (int i = 0; i < frames; ++i) {
    const float in = (inLeft[i] + inRight[i]) * inputGain;
    float l = 0, r = 0;
    for (int c = 0; c < kCombs; ++c) {
      l += combs[0][c].Compute(in);
      r += combs[1][c].Compute(in);
    }
    // In series: each all-pass works on the previous one's output, whereas the combs above take
    // the same input and are summed.
    for (int a = 0; a < kAllPasses; ++a) {
      l = allPasses[0][a].Compute(l);
      r = allPasses[1][a].Compute(r);
    }
    outLeft[i] = l * wet1 + r * wet2 + inLeft[i] * dryScale;
    outRight[i] = inRight[i] * dryScale + (r * wet1 + l * wet2);
  }
}

void LSRCReverb3::Fetch(int frames) {
  input.Read(samples.get(), frames);
  const int channels = GetChannels();
  if (channels >= 2) {
    for (int i = 0; i < frames; ++i) {
      inLeft[i] = float(samples[size_t(i) * channels]);
      inRight[i] = float(samples[size_t(i) * channels + 1]);
    }
  } else {
    for (int i = 0; i < frames; ++i) {
      inLeft[i] = float(samples[i]);
      // Silence on the right leaves the filters' input as the left sample times inputGain.
      inRight[i] = 0;
    }
  }
}

void LSRCReverb3::Read(int* buffer, int frames) {
  if (frames < 1) return;
  const int channels = GetChannels();
  if (Error() || channels < 1) {
    input.Read(buffer, frames);
    return;
  }
  // 20,000 frames go as 8,192, 8,192 and 3,616; the filters keep their state between pieces, so
  // the split does not show in the output.
  for (int done = 0; done < frames;) {
    const int n = std::min(kPiece, frames - done);
    Fetch(n);
    ComputeReverb(n);
    int* out = buffer + size_t(done) * channels;
    if (channels < 2) {
      for (int i = 0; i < n; ++i) out[i] = ToSample(outLeft[i]);
    } else {
      for (int i = 0; i < n; ++i) {
        int* frame = out + size_t(i) * channels;
        const int* from = samples.get() + size_t(i) * channels;
        frame[0] = ToSample(outLeft[i]);
        frame[1] = ToSample(outRight[i]);
        for (int k = 2; k < channels; ++k) frame[k] = ToSample(float(from[k]) * dryScale);
      }
    }
    done += n;
  }
}

// Going to 100,000 puts the input at 91,808 and runs 8,192 frames through the cleared filters,
// which brings the input back to the target. The computed output is dropped; only the filter state
// is wanted.
void LSRCReverb3::Seek(int64_t frame) {
  Update();
  const int64_t preroll = frame > kPiece ? kPiece : frame > 0 ? frame : 0;
  input.SeekSample(std::max<int64_t>(frame - preroll, 0));
  if (preroll > 0) {
    Fetch(int(preroll));
    ComputeReverb(int(preroll));
  }
}

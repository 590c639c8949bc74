/*
 * Keeps the gain as a Q24 number and converts to and from percent at the edges, for parameters and
 * presets. OpenSource gives the current gain to a new working source, which reduces it to 1/512
 * steps and scales the samples as they are read. A later change of the setting therefore does not
 * reach a source already open.
 */
#include "llib/media/sound_gain.h"

#include <cmath>

#include "llib/gen/formatter.h"
#include "llib/media/gain_arithmetic.h"

namespace {

struct Preset {
  const char* name;
  int percentage;
};
constexpr Preset kPresets[4] = {
    {"Quarter Volume", 25}, {"Half Volume", 50}, {"Double Volume", 200}, {"Triple Volume", 300}};

}  // namespace

LSoundSource LSPGain::OpenSource(LSoundSource& input) { return LSoundSource(new LSRCGain(input, gain)); }

char* LSPGain::GetName(char* buffer) {
  tplsnprintf(buffer, 260, "Amplify");
  return buffer;
}

LPtr<LSoundProcess> LSPGain::GetNewCopy() const { return LPtr<LSoundProcess>(new LSPGain(gain)); }

// Rounding up undoes the truncation in SetParameterByIndex: 33 percent is stored as 5536481, which
// is 32.999998 percent and reads as 33 again.
int LSPGain::GetPercentage() const { return static_cast<int>(std::ceil(gain / double(kLGainUnity) * 100.0)); }

void LSPGain::SetParameterByIndex(int index, const void* value) {
  if (index != 0 || !value) return;
  int percentage = *static_cast<const int*>(value);
  // 150 percent gives 1.5 x 2^24 = 25165824. The value stays a double until it is clamped, as
  // converting one outside the int range is undefined.
  double q24 = std::trunc(percentage / 100.0 * kLGainUnity);
  // Beyond the int range only by a settings value that was never written here.
  gain = q24 >= 2147483647.0 ? INT32_MAX : q24 <= -2147483648.0 ? INT32_MIN : static_cast<int32_t>(q24);
}

void LSPGain::GetParameterByIndex(int index, LSoundProcessParameter* parameter) {
  if (index != 0 || !parameter) return;
  parameter->Init<int>(kLSoundParameterInt, 1, 400, "Gain Percentage", "%");
  parameter->SetValue<int>(GetPercentage());
}

void LSPGain::SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const {
  LSoundProcess::SaveToSDF(writer);
  writer.WriteInt(kLSoundProcessChunkFirstValue, gain);
}

void LSPGain::LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) {
  if (chunk.GetID() != kLSoundProcessChunkFirstValue) return;
  int32_t value;
  gain = chunk.ReadInt(value) ? value : 0;
}

void LSPGain::LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) {
  int32_t value;
  if (it.IsValid() && it.GetChunk().ReadInt(value)) gain = value;
}

void LSPGain::GetPresetsName(int index, char* buffer) {
  if (index < 0 || index > 3) return;
  tplsnprintf(buffer, 260, "%s", kPresets[index].name);
}

void LSPGain::SetPreset(int index) {
  if (index < 0 || index > 3) return;
  SetParameterByIndex(0, &kPresets[index].percentage);
}

int LSPGain::GetIndexInPreset() {
  // Compares rounded percentages, so a gain of 8388600, just below half, also counts as the 50
  // percent preset.
  int percentage = GetPercentage();
  for (int i = 0; i < 4; ++i)
    if (kPresets[i].percentage == percentage) return i;
  return -1;
}

// The shift drops the low 15 bits: unity becomes 512, and 33 percent becomes 168, or 168/512.
LSRCGain::LSRCGain(const LSoundSource& source, int32_t q24Gain)
    : LSoundProcessBase(source), quickGain(q24Gain >> 15) {
  if (q24Gain > kLGainUnity) SetMaxSample(kLSoundMaxSampleMix);
}

void LSRCGain::Read(int* buffer, int frames) {
  input.Read(buffer, frames);
  // The gain runs over single samples, so the frame count is multiplied by the channels.
  if (quickGain != kLGainQuickUnity && frames > 0)
    GainAudioBufferQuick(quickGain, buffer, frames * GetChannels());
}

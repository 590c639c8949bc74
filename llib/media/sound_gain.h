// The gain stage, shown to users as "Amplify": a Q24 gain (2^24 is unity) set
// as a percentage from 1 to 400, with four presets. Its working source applies
// the gain as a quick 1/512 gain and declares the mix magnitude when it amplifies.
#pragma once

#include <cstdint>

#include "llib/media/sound_process.h"

class LSPGain : public LSoundProcess {
public:
  explicit LSPGain(int32_t q24Gain = 0x1000000) : gain(q24Gain) {}

  LSoundSource OpenSource(LSoundSource& input) override;
  char* GetName(char* buffer) override;
  int GetSoundProcessType() const override { return 1; }
  LPtr<LSoundProcess> GetNewCopy() const override;
  int GetNumParameters() override { return 1; }
  // Index 0 is the percentage, an int.
  void SetParameterByIndex(int index, const void* value) override;
  void GetParameterByIndex(int index, LSoundProcessParameter* parameter) override;
  int GetNumPresets() override { return 4; }
  void GetPresetsName(int index, char* buffer) override;
  void SetPreset(int index) override;
  int GetIndexInPreset() override;

  int32_t GetGain() const { return gain; }
  void SetGain(int32_t q24Gain) { gain = q24Gain; }
  // ceil(gain / 2^24 x 100), as the parameter shows it.
  int GetPercentage() const;

private:
  int32_t gain;
};

class LSRCGain : public LSoundProcessBase {
public:
  LSRCGain(const LSoundSource& input, int32_t q24Gain);
  void Read(int* buffer, int frames) override;

private:
  int quickGain;  // 1/512 gain
};

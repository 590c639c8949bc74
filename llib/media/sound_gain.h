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
  using LSoundProcess::LoadFromSDF;
  // The base's container, then the Q24 gain as an int of id 0x2000.
  void SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const override;
  // The gain from the chunk at hand; unchanged when it holds no int.
  void LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) override;
  int GetNumPresets() override { return 4; }
  void GetPresetsName(int index, char* buffer) override;
  void SetPreset(int index) override;
  int GetIndexInPreset() override;

  int32_t GetGain() const { return gain; }
  void SetGain(int32_t q24Gain) { gain = q24Gain; }
  // ceil(gain / 2^24 x 100), as the parameter shows it.
  int GetPercentage() const;

protected:
  // Id 0x2000: the gain, 0 when the chunk holds no int.
  void LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) override;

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

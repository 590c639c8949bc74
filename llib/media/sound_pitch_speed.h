// The speed change that lets the pitch follow, as tape does: the input is resampled to
// its rate divided by the factor and declared at its own rate, so it plays shorter and
// higher by the factor. Shown to users as "Pitch Shifter".
#pragma once

#include <cstdint>

#include "llib/media/sound_process.h"

class LSPPitchSpeed : public LSoundProcess {
public:
  // exactRatio selects the rate converter's exact ratio.
  explicit LSPPitchSpeed(double factor = 1, bool exactRatio = true) : factor(factor), exact(exactRatio) {}

  // A factor of 0 or below, or NaN, answers an error source.
  LSoundSource OpenSource(LSoundSource& input) override;
  char* GetName(char* buffer) override;
  int GetSoundProcessType() const override { return 13; }
  LPtr<LSoundProcess> GetNewCopy() const override;
  int GetNumParameters() override { return 1; }
  // Index 0 is the factor, a double.
  void SetParameterByIndex(int index, const void* value) override;
  void GetParameterByIndex(int index, LSoundProcessParameter* parameter) override;
  using LSoundProcess::LoadFromSDF;
  // The base's container, then the factor as a float of id 0x2000.
  void SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const override;
  // The factor as one float from the chunk at hand, as settings without ids hold it.
  void LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) override;

  double GetFactor() const { return factor; }
  bool IsExactRatio() const { return exact; }

protected:
  void LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) override;

private:
  double factor;
  bool exact;
};

class LSRCPitchSpeed : public LSoundProcessBase {
public:
  // A factor below 0.1 counts as 0.1.
  LSRCPitchSpeed(const LSoundSource& input, double factor, bool exactRatio);

  void Read(int* buffer, int frames) override { converter.Get()->Read(buffer, frames); }
  int64_t GetPositionSample() override { return converter.GetPositionSample(); }
  int64_t GetEndSample() override { return converter.GetEndSample(); }
  void Seek(int64_t frame) override { converter.SeekSample(frame); }
  bool ControlMessage(int id, void* data) override { return converter.ControlMessage(id, data); }

private:
  LSoundSource converter;
};

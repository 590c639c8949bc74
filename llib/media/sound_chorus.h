// The "Chorus" sound effect: two copies of the input read from a delay line at delays that
// two sines at 0.75 and 1.25 times the modulation frequency sweep around the centre
// delay, spread across the channels (the first at full gain on the left and half on the
// right, the second the other way round); nothing is fed back.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/media/modulated_delay_settings.h"
#include "llib/media/sound_process.h"

class LSPChorus : public LSoundProcess {
public:
  LSPChorus(int32_t delayMs, double frequency, int32_t depthPercent, int32_t gainPercent);

  LSoundSource OpenSource(LSoundSource& input) override;
  char* GetName(char* buffer) override;
  int GetSoundProcessType() const override { return 4; }
  LPtr<LSoundProcess> GetNewCopy() const override;
  int GetNumParameters() override { return 4; }
  // 0: gain, 1: delay, 3: depth, ints; 2: the modulation frequency, a double.
  void SetParameterByIndex(int index, const void* value) override;
  void GetParameterByIndex(int index, LSoundProcessParameter* parameter) override;
  void SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const override;
  using LSoundProcess::LoadFromSDF;
  void LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) override;
  int GetNumPresets() override { return 3; }
  void GetPresetsName(int index, char* buffer) override;
  void SetPreset(int index) override;
  int GetIndexInPreset() override;

  const LModulatedDelaySettings& GetSettings() const { return settings; }

protected:
  void LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) override {
    settings.LoadChunk(chunk);
  }

private:
  LModulatedDelaySettings settings;
};

class LSRCChorus : public LSoundProcessBase {
public:
  // Delay is clamped to 0..100 ms, depth and gain to 0..100 %, the frequency to 0..2 Hz.
  LSRCChorus(const LSoundSource& input, int32_t delayMs, double frequency, int32_t depthPercent,
             int32_t gainPercent);

  void Read(int* buffer, int frames) override;
  // Silences the delay line; the oscillators go on where they were.
  void Seek(int64_t frame) override;

  int32_t GetCentreDelay() const { return centre; }
  double GetDepth() const { return depth; }
  int32_t GetLineFrames() const { return lineFrames; }
  // False when the delay line could not be had: the input passes unchanged.
  bool HasRing() const { return ring != nullptr; }

private:
  int32_t centre = 0;
  double depth = 0;
  int32_t lineFrames = 0;
  uint32_t length = 0;
  std::unique_ptr<int32_t[]> ring;
  uint32_t w = 0;
  double g1 = 0, g2 = 0;
  double phase1 = 0, phase2 = 0, step1 = 0, step2 = 0;
};

// The "Flanger" sound effect: one copy of the input read from a delay line at a delay that
// a sine at the modulation frequency sweeps around the centre delay, added to the input;
// nothing is fed back.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/media/modulated_delay_settings.h"
#include "llib/media/sound_process.h"
#include "llib/media/sound_source_transparent.h"

class LSRCFlanger;

class LSPFlanger : public LSoundProcess {
public:
  LSPFlanger(int32_t delayMs, double frequency, int32_t depthPercent, int32_t gainPercent);

  LSoundSource OpenSource(LSoundSource& input) override;
  char* GetName(char* buffer) override;
  int GetSoundProcessType() const override { return 7; }
  LPtr<LSoundProcess> GetNewCopy() const override;
  int GetNumParameters() override { return 4; }
  // 0: delay, 2: depth, 3: gain, ints; 1: the modulation frequency, a double.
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
  LSRCFlanger* GetLastSource() const { return holder.Get(); }

protected:
  void LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) override {
    settings.LoadChunk(chunk);
  }

private:
  LModulatedDelaySettings settings;
  LSoundSourceTransparent<LSRCFlanger> holder;
};

class LSRCFlanger : public LSoundProcessBase {
public:
  // Delay is clamped to 0..100 ms, depth and gain to 0..100 %, the frequency to 0..10 Hz.
  LSRCFlanger(const LSoundSource& input, int32_t delayMs, double frequency, int32_t depthPercent,
              int32_t gainPercent);

  // The delays, the ring's length, the gain and the oscillator's step from the settings.
  void Rebuild();
  void Read(int* buffer, int frames) override;
  // Silences the delay line; the oscillator goes on where it was.
  void Seek(int64_t frame) override;

  int32_t GetCentreDelay() const { return centre; }
  double GetDepth() const { return depth; }
  int32_t GetLineFrames() const { return lineFrames; }
  int64_t GetRingLength() const { return length; }
  // False when the delay line could not be had: the input passes unchanged.
  bool HasRing() const { return ring != nullptr; }

private:
  int32_t centre = 0;
  double depth = 0;
  int32_t lineFrames = 0;
  int64_t length = 0;
  std::unique_ptr<int32_t[]> ring;
  uint32_t w = 0;
  double g = 0, phase = 0, step = 0;
  LModulatedDelaySettings settings;
};

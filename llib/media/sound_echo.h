// The "Echo" sound effect: a recirculating delay in which every sample adds the gained
// output of one delay earlier (gain in percent, time 1 to 4,000 ms), with three presets.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/media/sound_process.h"
#include "llib/media/sound_source_transparent.h"

class LSRCEcho;

class LSPEcho : public LSoundProcess {
public:
  // The time is clamped to 1 to 4,000 ms; the gain is kept as given.
  LSPEcho(int32_t gainPercent, LSoundTime delay);

  LSoundSource OpenSource(LSoundSource& input) override;
  char* GetName(char* buffer) override;
  int GetSoundProcessType() const override { return 3; }
  LPtr<LSoundProcess> GetNewCopy() const override;
  int GetNumParameters() override { return 2; }
  // 0: the gain, an int; 1: the time, an int of ms stored unclamped.
  void SetParameterByIndex(int index, const void* value) override;
  void GetParameterByIndex(int index, LSoundProcessParameter* parameter) override;
  // The base's container, then int 0x2001 gain, int 0x2002 time and int64 0x2003 time.
  void SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const override;
  using LSoundProcess::LoadFromSDF;
  // The gain and the time from two consecutive int chunks; a value that cannot be read
  // stays as it was.
  void LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) override;
  int GetNumPresets() override { return 3; }
  void GetPresetsName(int index, char* buffer) override;
  void SetPreset(int index) override;
  int GetIndexInPreset() override;

  int32_t GetGain() const { return gain; }
  void SetGain(int32_t percent) { gain = percent; }
  LSoundTime GetTime() const { return time; }
  void SetTime(LSoundTime delay);
  LSRCEcho* GetLastSource() const { return holder.Get(); }

protected:
  void LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) override;

private:
  int32_t gain;
  LSoundTime time;
  LSoundSourceTransparent<LSRCEcho> holder;
};

class LSRCEcho : public LSoundProcessBase {
public:
  LSRCEcho(const LSoundSource& input, int32_t gainPercent, LSoundTime delay);

  void Read(int* buffer, int frames) override;
  void Seek(int64_t frame) override;

  // The ring's length in samples of all channels, and the gain of 512 for unity.
  int64_t GetDelayLength() const { return length; }
  int32_t GetGainFactor() const { return factor; }

private:
  std::unique_ptr<int32_t[]> ring;
  int64_t length = 0;
  int64_t position = 0;
  int32_t factor = 0;
};

// The "Compressor" sound effect: the loudness measured in 20 ms blocks one block ahead,
// a gain for each level from a table (less output per dB above a threshold, held near a
// limit), the gain's fall limited by the attack time and its rise by the release time,
// and ramped across each block.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/media/sound_process.h"

class LSPDRCSimple : public LSoundProcess {
public:
  // ratio r: r dB less output for every dB above the threshold (c = 10^(-r/20)).
  LSPDRCSimple(const LdB<signed char>& threshold, double ratio, LSoundTime attack, LSoundTime release,
               const LdB<signed char>& limit);

  // The r of ratio index 1 to 6 (1.5:1, 2:1, 3:1, 4:1, 5:1, limiting); 0 for any other.
  static double GetRatioByIndex(int index);
  // 10^(r / -20).
  static double GetGainFromRatio(double ratio);

  // The input itself when bypassed or when nothing would change it.
  LSoundSource OpenSource(LSoundSource& input) override;
  char* GetName(char* buffer) override;
  int GetSoundProcessType() const override { return 2; }
  LPtr<LSoundProcess> GetNewCopy() const override;
  int GetNumParameters() override { return 5; }
  // 0 threshold and 3 limit: a signed char of dB; 1 ratio: a double r; 2 attack and
  // 4 release: an int of ms.
  void SetParameterByIndex(int index, const void* value) override;
  void GetParameterByIndex(int index, LSoundProcessParameter* parameter) override;
  // The base's container, then int 0x2000 threshold (Q24), float 0x2001 c, int 0x2002
  // attack, int 0x2006 release and int 0x2003 limit (Q24).
  void SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const override;
  using LSoundProcess::LoadFromSDF;
  // Threshold, c, attack and limit from consecutive chunks; one that cannot be read stays.
  void LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) override;
  // No presets are offered, though two answer by index.
  int GetNumPresets() override { return 0; }
  void GetPresetsName(int index, char* buffer) override;
  void SetPreset(int index) override;
  int GetIndexInPreset() override;

  LdB<signed char> GetThreshold() const { return threshold; }
  double GetFactor() const { return factor; }
  LSoundTime GetAttack() const { return attack; }
  LSoundTime GetRelease() const { return release; }
  LdB<signed char> GetLimit() const { return limit; }

protected:
  void LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) override;

private:
  LdB<signed char> threshold;
  double factor;
  LSoundTime attack;
  LSoundTime release;
  LdB<signed char> limit;
};

// Q24 gains by level: entry 128 + L for L whole dB.
class LCompressorTableGain {
public:
  LCompressorTableGain(const LdB<signed char>& threshold, double factor, const LdB<signed char>& limit);
  int32_t GetGain(int levelDB) const { return gains[(levelDB < -128 ? -128 : levelDB > 127 ? 127 : levelDB) + 128]; }
  // The gain of the level in whole dB.
  int GetGainDB(int levelDB) const;

private:
  int32_t gains[256];
};

class LSRCCompressorSimple : public LSoundProcessBase {
public:
  // attack and release in ms; 0 takes away that limit on the gain's change.
  LSRCCompressorSimple(const LSoundSource& input, const LdB<signed char>& threshold, double factor, int attackMs,
                       int releaseMs, const LdB<signed char>& limit);

  void Read(int* buffer, int frames) override;
  // Less the two blocks held ahead.
  int64_t GetPositionSample() override;
  int64_t GetEndSample() override;
  void Seek(int64_t frame) override;

  int GetBlockLength() const { return block; }
  // Q24.
  int32_t GetCurrentGain() const { return gain; }

private:
  void NextBlock();
  float LimitedGainDB(int tableDB) const;

  LCompressorTableGain table;
  int block;
  std::unique_ptr<int[]> current;
  std::unique_ptr<int[]> next;
  int readIndex;
  int32_t blockStartGain = kLGainUnity, targetGain = kLGainUnity, gain = kLGainUnity, step = 0;
  int previousLevel = 0;
  float previousGainDB = 0;
  int attack, release;
  // Near the end nothing is analysed; the ramp then ends at its target.
  bool lastRamp = false;
  bool first = true;
};

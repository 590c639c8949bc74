// The "Distortion" sound effect: every sample bent through an odd, three-segment linear
// curve that amplifies small samples, compresses those above a quarter of the threshold
// level and flattens those beyond it (a hard clip at full degree), mixed with the input.
#pragma once

#include <cstdint>

#include "llib/media/sound_process.h"
#include "llib/media/sound_source_transparent.h"

class LSRCDistortion;

class LSPDistortion : public LSoundProcess {
public:
  // degree 0 to 1; mix in percent of the distorted sound.
  LSPDistortion(double degree, LdB<signed char> level, int32_t mixPercent);

  LSoundSource OpenSource(LSoundSource& input) override;
  char* GetName(char* buffer) override;
  int GetSoundProcessType() const override { return 5; }
  LPtr<LSoundProcess> GetNewCopy() const override;
  int GetNumParameters() override { return 2; }
  // 0: the degree in percent, a double; 1: the level, an LdB<signed char>.
  void SetParameterByIndex(int index, const void* value) override;
  void GetParameterByIndex(int index, LSoundProcessParameter* parameter) override;
  // The base's container, then float 0x2000 degree and int 0x2001 threshold level.
  void SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const override;
  using LSoundProcess::LoadFromSDF;
  void LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) override;
  int GetNumPresets() override { return 4; }
  void GetPresetsName(int index, char* buffer) override;
  void SetPreset(int index) override;
  int GetIndexInPreset() override;

  // dB (clamped to -127..127) to a sample magnitude where 524,288 is 0 dB, and back.
  static int32_t DBToLevel(int db);
  static LdB<signed char> LevelToDB(int32_t level);

  double GetDegree() const { return degree; }
  int32_t GetLevel() const { return level; }
  void SetLevel(LdB<signed char> db) { level = DBToLevel(db.GetDB()); }
  LSRCDistortion* GetLastSource() const { return holder.Get(); }

protected:
  void LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) override;

private:
  double degree;
  int32_t level;
  int32_t mix;
  LSoundSourceTransparent<LSRCDistortion> holder;
};

class LSRCDistortion : public LSoundProcessBase {
public:
  LSRCDistortion(const LSoundSource& input, double degree, int32_t level, int32_t mixPercent);

  void Rebuild();
  void Read(int* buffer, int frames) override;

  // One sample through the curve and the mix.
  int Distort(int sample) const;

private:
  int32_t t1 = 0, t2 = 0, s1 = 0, s2 = 0, s3 = 0, o2 = 0, o3 = 0;
  double degree;
  int32_t level;
  int32_t mix;
};

// The "Reverb" sound effect: a room's reverberation from eight damped comb filters in
// parallel and four all-passes in series on each side, in single precision (decay 1 to
// 4,000 ms sets the room size, diffusion 0 to 100 the damping), with wet and dry levels.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/media/ap_filter.h"
#include "llib/media/comb_filter.h"
#include "llib/media/sound_process.h"

class LSPReverb3 : public LSoundProcess {
public:
  // Decay is clamped to 1..4,000 ms, diffusion to 0..100.
  LSPReverb3(int32_t decay, int diffusion, LdB<signed char> wet, LdB<signed char> dry);

  LSoundSource OpenSource(LSoundSource& input) override;
  char* GetName(char* buffer) override;
  int GetSoundProcessType() const override { return 8; }
  LPtr<LSoundProcess> GetNewCopy() const override;
  int GetNumParameters() override { return 4; }
  // 0: the decay, an int of ms; 1: the diffusion, 2: wet and 3: dry, one byte each.
  void SetParameterByIndex(int index, const void* value) override;
  void GetParameterByIndex(int index, LSoundProcessParameter* parameter) override;
  // The base's container, then int 0x2001 decay, 0x2002 diffusion, 0x2003 wet and 0x2004
  // dry, the levels as their Q24 gains.
  void SaveToSDF(LSDFWriter<LOutputStreamFile>& writer) const override;
  using LSoundProcess::LoadFromSDF;
  void LoadFromSDF(LSDFReaderChunkIterator<LInputStreamFile>& it) override;
  int GetNumPresets() override { return 4; }
  void GetPresetsName(int index, char* buffer) override;
  void SetPreset(int index) override;
  // Decay and diffusion decide; the levels are not compared.
  int GetIndexInPreset() override;

  int32_t GetDecay() const { return decay; }
  int GetDiffusion() const { return diffusion; }
  LdB<signed char> GetWet() const { return wet; }
  LdB<signed char> GetDry() const { return dry; }

protected:
  void LoadValueChunk(LSDFReaderChunk<LInputStreamFile>& chunk) override;

private:
  int32_t decay;
  unsigned char diffusion;
  LdB<signed char> wet, dry;
};

class LSRCReverb3 : public LSoundProcessBase {
public:
  static constexpr int kPiece = 8192;
  static constexpr int kCombs = 8, kAllPasses = 4;

  LSRCReverb3(const LSoundSource& input, int32_t decay, int diffusion, LdB<signed char> wet,
              LdB<signed char> dry);

  // Any number of frames, worked in pieces of at most kPiece. Channels 0 and 1 are the
  // stereo pair; a mono input carries the left side only; further channels get the dry
  // scale alone.
  void Read(int* buffer, int frames) override;
  // Clears the reverberation and runs up to kPiece frames before the target through it.
  void Seek(int64_t frame) override;

  // Clears every delay and recomputes the gains.
  void Update();
  void ComputeReverb(int frames);

  float GetRoomSize() const { return roomSize; }
  float GetWetScale() const { return wet1; }
  float GetDryScale() const { return dryScale; }
  const CombFilter& GetComb(int side, int i) const { return combs[side][i]; }
  const APFilter& GetAllPass(int side, int i) const { return allPasses[side][i]; }

private:
  // Reads n <= kPiece frames of the input into the float arrays.
  void Fetch(int frames);

  int32_t decay;
  unsigned char diffusion;
  LdB<signed char> wetLevel, dryLevel;
  float inputGain = 0, roomSize = 0, damp = 0, wet = 0, wet1 = 0, wet2 = 0, dryScale = 0;
  CombFilter combs[2][kCombs];
  APFilter allPasses[2][kAllPasses];
  std::unique_ptr<int[]> samples;
  std::unique_ptr<float[]> inLeft, inRight, outLeft, outRight;
};

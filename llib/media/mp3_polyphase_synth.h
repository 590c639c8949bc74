// The polyphase synthesis filter bank of Layer III: each time slot's 32 subband values
// of a channel are matrixed into 64 values that go in front of the 15 slots before them,
// and the 512-coefficient window over those 16 vectors gives 32 samples, truncated toward
// zero into 20-bit units (the matrix carries the scale). Samples beyond four times full
// scale are held there: no valid stream comes near, and a crafted one must not leave the
// int range.
#pragma once

class LMP3PolyphaseSynth {
public:
  // ISO/IEC 11172-3 Annex B, Table B.3: the coefficients D[i] of the synthesis window.
  static const float D[512];

  LMP3PolyphaseSynth() { Reset(); }
  // Empties both channels' history.
  void Reset();
  // One time slot: subbands[0..31] channel 0, subbands[32..63] channel 1 (stereo only).
  // Writes 32 frames, channels interleaved when stereo.
  void Synthesize(const float* subbands, int* out, bool stereo);

private:
  static constexpr int kWindow = 2048;

  void MatrixMultiply(const float* subbands, float* v) const;
  void VectorWindowSum(const float* v, int* out, int stride) const;

  float buffer_[2][kWindow];
  int position_ = 0;
};

// The GSM 06.10 full-rate speech codec (RPE-LTP) on the program's 20-bit samples: 160
// samples per frame. Arithmetic is 32-bit without the standard's saturation; where the
// standard would saturate, values wrap (explicitly, so hostile frames stay defined).
// Frames travel as the 33-byte frame of raw GSM files or the 65-byte block of two frames
// of WAVE format tag 49.
#pragma once

#include <cstdint>

constexpr int kLGSMFrameSamples = 160;
constexpr int kLGSMFrameBytes = 33;
constexpr int kLGSMWaveSamples = 320;
constexpr int kLGSMWaveBytes = 65;
// Decoded output is not clipped; sources using the decoder declare this magnitude.
constexpr int kLGSMMaxSample = 0xFFFE0;

struct LGSMSubFrame {
  int16_t Nc = 0;
  int16_t bc = 0;
  int16_t Mc = 0;
  int16_t xmaxc = 0;
  int16_t xMc[13] = {};

  // Bit cursors: raw frames are most significant bit first, WAVE blocks least first.
  void DecodeNormal(const unsigned char* frame, int& bit);
  void DecodeWave(const unsigned char* block, int& bit);
  void EncodeWave(unsigned char* block, int& bit) const;
};

struct LGSMFrame {
  int16_t LARc[8] = {};
  LGSMSubFrame sub[4];

  void DecodeNormal(const unsigned char* frame);  // 33 bytes; the signature is not checked
  void DecodeWave1(const unsigned char* block);   // bits 0..259 of a 65-byte block
  void DecodeWave2(const unsigned char* block);   // bits 260..519
  void EncodeWave1(unsigned char* block) const;   // clears the block first
  void EncodeWave2(unsigned char* block) const;   // keeps the first frame's bits
};

class LGSMBase {
public:
  static const int32_t FAC[8];
  static const int16_t QLB[4];
  static const int16_t MAC[8];
  static const int16_t MIC[8];
  static const int16_t B[8];
  static const int16_t A[8];
  static const int32_t XMCD[8];

  // Adds the decoded pulses of a subframe to dpp at its grid positions.
  static void RPEGridReconstruction(const LGSMSubFrame& sub, int32_t* dpp);

protected:
  void ResetBase();
  // Decodes the frame's LARs and interpolates them with the previous frame's into the
  // reflection coefficients of the four sample ranges.
  void ReflectionCoefficientsFromLAR(const int16_t* LARc, int32_t rp[4][8]);

  int32_t prevLAR_[8] = {};
  // 120 samples of history, then the 160 of the current frame.
  int32_t dp_[120 + kLGSMFrameSamples] = {};
};

class LGSMEncoder : public LGSMBase {
public:
  static const int32_t NRFAC[8];

  LGSMEncoder() { Reset(); }
  void Reset();
  void EncodeFrame(const int* samples, LGSMFrame& frame);
  // 320 samples to one 65-byte block.
  void EncodeWave(const int* samples, unsigned char* block);
  void EncodeWave1(const int* samples, unsigned char* block);
  void EncodeWave2(const int* samples, unsigned char* block);

private:
  void AutoCorrelation(const int32_t* s, int64_t* acf);
  void CalculateReflectionCoefficients(const int64_t* acf, int32_t* r);
  void TransformtoLogAreaRatios(const int32_t* r, int16_t* LARc);
  void ShortTermAnalysisFilter(const int32_t rp[4][8], int32_t* s);
  void EncodeSubFrame(const int32_t* d, LGSMSubFrame& sub, int32_t* dp);
  void CalculateLTPParameters(const int32_t* d, const int32_t* dp, LGSMSubFrame& sub);
  void RPEGridSelectionAndQuantization(const int32_t* e, LGSMSubFrame& sub);

  int32_t prevX_ = 0;
  int32_t offsetAcc_ = 0;
  int32_t prevD_ = 0;
  int32_t u_[8] = {};
};

class LGSMDecoder : public LGSMBase {
public:
  LGSMDecoder() { Reset(); }
  void Reset();
  void DecodeFrame(const LGSMFrame& frame, int* out);
  void DecodeFrameNormal(const unsigned char* frame, int* out);
  void DecodeFrameWave(const unsigned char* block, int* out);
  int LastLag() const { return lastLag_; }

private:
  void DecodeSubFrame(const LGSMSubFrame& sub, int32_t* dp);
  void ShortTermSynthesisFilter(const int32_t rp[4][8], const int32_t* wt, int32_t* sr);

  int32_t msr_ = 0;
  int32_t v_[9] = {};
  int lastLag_ = 40;
};

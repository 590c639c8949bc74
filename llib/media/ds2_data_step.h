// The DS2 frame decoder: a CELP synthesis of one frame at a time in double precision,
// with the excitation history, the lattice filter's states and the de-emphasis carried
// from frame to frame (and across changes of mode).
#pragma once

#include <cstdint>

class LDS2DataStep {
public:
  static constexpr int kMaxFrameBytes = 56;
  static constexpr int kMaxFrameSamples = 288;

  LDS2DataStep();

  // False for a type other than 0 and 6.
  bool SetType(int type);
  int GetType() const { return type_; }
  int GetFrameBytes() const { return frameBytes_; }
  int GetPendingBytes() const { return pending_; }
  // True when the bytes were taken: a whole frame decoded into the output, or the start of
  // a frame kept; false when a kept start and these bytes do not make exactly one frame,
  // or the mode has no codebook.
  bool Read(const unsigned char* bytes, int count);
  // The samples of the last frame decoded by Read (0 when it only kept bytes).
  const int16_t* GetOutput() const { return output_; }
  int GetOutputCount() const { return outputCount_; }

  // The positions of the standard mode's 7 pulses, and of the type-6 mode's 11.
  static void StandardPositions(uint32_t code, int positions[7]);
  static void Type6Positions(uint64_t code, int positions[11]);
  static int16_t ToSample(double y);

private:
  struct Fields {
    int coefficients[16];
    int lags[4];
    int gains[4];
    uint64_t positions[4];
    int scales[4];
    int amplitudes[4][11];
  };

  uint64_t GetBits(int n);
  void Split(Fields& f);
  void Decode(const unsigned char* frame);
  void ApplyHeader(const double* e, double* out);

  int type_ = 6;
  int frameBytes_ = 56;
  int order_ = 16;
  int subframeSamples_ = 64;
  int pulses_ = 11;
  int minLag_ = 45;
  int maxLag_ = 300;
  int lagRange_ = 256;
  const double* codebook_ = nullptr;
  int codebookRow_ = 256;

  const unsigned char* bytes_ = nullptr;
  unsigned char byte_ = 0;
  unsigned mask_ = 0;
  double k_[16] = {};
  double s_[16] = {};
  double history_[300] = {};
  double deemphasis_ = 0;
  int pending_ = 0;
  unsigned char partial_[kMaxFrameBytes] = {};
  int16_t output_[kMaxFrameSamples] = {};
  int outputCount_ = 0;
  int64_t frames_ = 0;
};

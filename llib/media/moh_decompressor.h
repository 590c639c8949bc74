// Decoder of one segment of a compressed voice file: a bit stream of groups of up to 8
// codes behind a 4-bit width, each code a residual of an adaptive second-order predictor,
// and a check byte after the last code.
#pragma once

#include <cstdint>

#include "llib/unix/file_ref.h"

class LMOHDecompressor {
public:
  // count: the segment header's sample count; negative announces -count samples of
  // 12-bit resolution.
  void Reset(int32_t count);
  // Decodes from the count input bytes into out (16-bit little-endian samples) and
  // returns the bytes consumed, the check byte included when the segment ends here.
  int Ucp(const unsigned char* input, short count, LWriteFileRef& out);
  short Predict8(short residual);
  short Predict11(short residual);

  // The check byte has been read (the segment is complete).
  bool IsFinished() const { return finished_; }
  // The check byte did not match, or the output could not be written.
  bool HasError() const { return error_; }

private:
  void Update(short residual);
  void Flush(LWriteFileRef& out);

  bool error_ = false;
  bool finished_ = false;
  uint32_t bits_ = 0;
  int bitCount_ = 0;
  int codesLeft_ = 0;
  int width_ = 0;
  int32_t x1_ = 0;
  int32_t x2_ = 0;
  int16_t c1_ = 0;
  int16_t c2_ = 0;
  uint8_t checkSum_ = 125;
  int64_t samplesLeft_ = 0;
  bool eightBit_ = true;
  int buffered_ = 0;
  unsigned char output_[8192] = {};
};

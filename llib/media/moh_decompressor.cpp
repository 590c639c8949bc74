/*
 * Turns the bytes of one segment into 16-bit samples. Ucp unpacks each code, one of the predictors
 * adds it to a value formed from the two samples before, and Flush writes the buffered output.
 * Bits, group and history stay in members, so a segment may be split between calls at any byte;
 * Reset starts each segment.
 */
#include "llib/media/moh_decompressor.h"

#include <algorithm>

namespace {

constexpr int kOutputSamples = 4096;

// The coefficients move by a bounded step; the sum wraps to 16 bits as it always has.
int16_t Adapt(int16_t c, int32_t r, int32_t x) {
  // Since |r*x| is at most half of r*r + x*x, the step never exceeds 11 either way, and the 1
  // keeps the divisor above zero. With r = x = 100 it is 240000 / 20001 = 11.
  int64_t step = int64_t(24) * r * x / (int64_t(r) * r + 1 + int64_t(x) * x);
  return int16_t(uint16_t(uint32_t(int64_t(c) + step)));
}

}  // namespace

void LMOHDecompressor::Reset(int32_t count) {
  error_ = false;
  finished_ = false;
  bits_ = 0;
  bitCount_ = 0;
  codesLeft_ = 0;
  width_ = 0;
  x1_ = x2_ = 0;
  c1_ = c2_ = 0;
  checkSum_ = 125;
  eightBit_ = count >= 0;
  samplesLeft_ = count >= 0 ? int64_t(count) : -int64_t(count);
  buffered_ = 0;
}

void LMOHDecompressor::Update(short residual) {
  int16_t c1 = Adapt(c1_, residual, x1_);
  int16_t c2 = Adapt(c2_, residual, x2_);
  c1_ = c1;
  c2_ = c2;
}

short LMOHDecompressor::Predict8(short residual) {
  int64_t p = (int64_t(c1_) * x1_ + (int64_t(c2_) - c1_) * x2_ + 128) >> 8;
  // The sum wraps to 8 bits: residual 200 with prediction 0 gives -56.
  int8_t v = int8_t(uint8_t(uint32_t(int64_t(residual) + p)));
  // Adapts against the history this sample was predicted from, so it must run before the shift.
  Update(residual);
  x2_ = x1_;
  x1_ = v;
  return short(v * 128);
}

short LMOHDecompressor::Predict11(short residual) {
  int64_t p = (int64_t(c1_) * x1_ + (int64_t(c2_) - c1_) * x2_ + 128) >> 8;
  int16_t v = int16_t(uint16_t(uint32_t(int64_t(residual) + p)));
  Update(residual);
  x2_ = x1_;
  x1_ = v;
  return short(uint16_t(uint32_t(v) * 16u));
}

void LMOHDecompressor::Flush(LWriteFileRef& out) {
  size_t bytes = size_t(buffered_) * 2;
  if (bytes && out._Write(output_, bytes) != bytes) error_ = true;
  buffered_ = 0;
}

int LMOHDecompressor::Ucp(const unsigned char* input, short count, LWriteFileRef& out) {
  int used = 0;
  auto need = [&](int n) {
    while (bitCount_ < n) {
      if (used >= count) return false;
      unsigned char byte = input[used++];
      checkSum_ = uint8_t(checkSum_ + byte);
      bits_ = (bits_ << 8) | byte;
      bitCount_ += 8;
    }
    return true;
  };
  auto take = [&](int n) {
    bitCount_ -= n;
    return int((bits_ >> bitCount_) & ((1u << n) - 1));
  };
  while (samplesLeft_ > 0 && !finished_) {
    if (codesLeft_ == 0) {
      if (!need(4)) break;
      width_ = take(4);
      codesLeft_ = int(std::min<int64_t>(8, samplesLeft_));
    }
    if (!need(width_)) break;
    // Codes are offset by half their range: at width 8, code 228 is residual 100. Width 0 takes no
    // bits.
    short residual = width_ ? short(take(width_) - (1 << width_) / 2) : short(0);
    short sample = eightBit_ ? Predict8(residual) : Predict11(residual);
    output_[buffered_ * 2] = uint8_t(sample);
    output_[buffered_ * 2 + 1] = uint8_t(uint16_t(sample) >> 8);
    if (++buffered_ == kOutputSamples) Flush(out);
    --codesLeft_;
    --samplesLeft_;
  }
  // If the last code ends with the input, the check byte is compared at the start of the next
  // call.
  if (samplesLeft_ == 0 && !finished_ && used < count) {
    // The rest of the last data byte is padding.
    bitCount_ = 0;
    error_ = error_ || input[used] != checkSum_;
    ++used;
    finished_ = true;
  }
  Flush(out);
  return used;
}

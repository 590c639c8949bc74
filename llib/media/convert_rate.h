// The pulling sample-rate converter: a source that reads another source and delivers
// its sound at a new rate through a 63-tap polyphase Kaiser-sinc filter. The input is
// buffered scaled down to 15 bits (an adaptive shift), so each product of a sample and
// a coefficient fits 32 bits; one or two channels sum in 16-bit multiplies. LSPConvertRate opens it, through an intermediate rate of
// twice the target when the target is below a quarter of the input's rate.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/convert_rate_base.h"
#include "llib/media/sound_process.h"

class LSPConvertRate : public LSoundProcess {
public:
  LSPConvertRate(int targetRate, bool approximateRatio)
      : target(targetRate), approximate(approximateRatio) {}
  // The input itself when it has failed or is at the target rate already.
  LSoundSource OpenSource(LSoundSource& input) override;

private:
  int target;
  bool approximate;
};

class LSRCConvertRate : public LSoundProcessBase, public LConvertRateBase {
public:
  // A target below 1 gives 44100 Hz and error 3; so does a filter table too large to
  // hold. The first output frame is centred on the input's position at this moment.
  LSRCConvertRate(const LSoundSource& input, int targetRate, bool wideMargin,
                  bool approximateRatio);

  void Read(int* buffer, int frames) override;
  int64_t GetPositionSample() override;
  int64_t GetEndSample() override;
  void Seek(int64_t frame) override;
  // 2 gives the input's own position, 3 seeks the input alone (int64 data).
  bool ControlMessage(int id, void* data) override;

  int GetShift() const { return shift; }

private:
  static constexpr int kTaps = 63;
  static constexpr int kHistory = 32;      // window start after a rebase or seek
  static constexpr int kCapacity = 32768;  // frames loaded between rebases
  static constexpr int kLoad = 8192;       // at most per input read
  static constexpr int kPlaneFrames = kTaps + kCapacity + 1;
  static constexpr int kRowEntries = 128;

  void ReadBuffer();
  void SetShift(int s);

  // Where a buffered sample is 32768, which 16 bits do not hold: windows starting at or
  // before it sum in 64 bits (-1: none).
  static constexpr int kNoWideSample = -1;

  LArray<int> buffer;     // (63 + 32768) frames
  // One or two channels: each channel's frames apart in 16 bits (one frame more, read by
  // the 64-frame sums), and each phase's coefficients split into 256 x high + low bytes.
  LArray<int16_t> planes;
  LArray<int16_t> rows;
  int wideSample = kNoWideSample;
  bool ready = false;     // the table and the buffers are there
  int windowStart = kHistory;
  int phase = 0;     // in 1/L input frames; may reach L and above between frames
  int loaded = 0;    // F: frames F..F+62 hold the 63 in front of the next load
  int shift = 0;     // s: buffered samples are scaled down by 2^s
  int rounding = 0;  // (1 << (15 - s)) >> 1
};

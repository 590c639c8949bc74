// The pushing sample-rate converter: a sink that takes sound at one rate and writes it
// at the rate of the sink it wraps, through a 15-tap polyphase Kaiser-sinc filter on
// input scaled to 16 bits. Its last frames reach the wrapped sink only when it is
// flushed, by a seek or when the last handle lets it go.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/convert_rate_base.h"
#include "llib/media/sound_sink.h"

class LSinkConvertRateBase : public LSoundSinkBase, public LConvertRateBase {
public:
  // Writes of any size are taken; a rate below 1 or a filter table too large to hold
  // gives a failed sink. The position starts at the wrapped sink's, in time.
  LSinkConvertRateBase(const LSoundSink& sink, int acceptedRate, bool approximateRatio);
  ~LSinkConvertRateBase() override;

  void Write(const int* buffer, int frames) override;
  // Flushes, then seeks the wrapped sink to the same moment at its rate.
  void Seek(int64_t frame) override;
  using LSoundSinkBase::Seek;
  // Writes the last frames through, then finishes the wrapped sink; later writes are
  // dropped.
  bool Finish() override;

private:
  static constexpr int kTaps = 15;
  static constexpr int kPiece = 8192;
  static constexpr int kInputFrames = 32828;

  void _Init();
  void _WriteBuffer();
  void _Flush();
  void Append(const int* samples, int frames);

  LSoundSink target;
  LArray<int> input;   // 16-bit scaled
  int filled = 0;      // values in the input buffer
  int64_t skip = 0;    // input frames a steep step has already passed
  LArray<int> output;  // 8192 frames
  int phase = 0;
  bool finished = false;
};

class LSinkConvertRate {
public:
  explicit LSinkConvertRate(int acceptedRate) : rate(acceptedRate) {}
  // The sink itself when it is at the rate already.
  LSoundSink OpenSink(LSoundSink& sink, bool approximateRatio) const;

private:
  int rate;
};

/*
 * Resamples sound as it is pushed in and writes the result to the wrapped sink. Append scales new
 * frames into the input buffer, _WriteBuffer slides the filter window over them, and the unused
 * tail moves to the front for the next round. The pair e and phase gives the window's place as
 * whole input frames plus a fraction, while _Init and _Flush put silence before the first frame
 * and after the last.
 */
#include "llib/media/sink_convert_rate.h"

#include <cstring>

#include "llib/gen/min_max.h"
#include "llib/media/gain_arithmetic.h"
#include "llib/media/sample_codecs.h"
#include "llib/media/sound_time.h"

LSinkConvertRateBase::LSinkConvertRateBase(const LSoundSink& sink, int acceptedRate,
                                           bool approximateRatio)
    : LSoundSinkBase(acceptedRate, sink.GetChannels()),
      LConvertRateBase(acceptedRate < 1 ? 44100 : acceptedRate, sink.GetSampleRate(), kTaps, false,
                       approximateRatio),
      target(sink) {
  LSoundTime start;
  start.SetSamples(sink.GetFramesWritten(), sink.GetSampleRate());
  SetFramesWritten(start.GetSamples(acceptedRate));
  input.SetArrayCapacityLarge(size_t(kInputFrames) * GetChannels());
  output.SetArrayCapacityLarge(size_t(kPiece) * GetChannels());
  if (acceptedRate < 1 || sink.GetSampleRate() < 1 || !HasTable() || !input.GetData() ||
      !output.GetData()) {
    SetFailed();
    return;
  }
  _Init();
}

LSinkConvertRateBase::~LSinkConvertRateBase() {
  if (!IsFailed() && !finished) _Flush();
}

bool LSinkConvertRateBase::Finish() {
  if (!IsFailed() && !finished) _Flush();
  finished = true;
  return target.Finish() && !IsFailed();
}

void LSinkConvertRateBase::_Init() {
  phase = 0;
  skip = 0;
  // Seven frames of silence put the middle tap of the 15 on the first real frame, so the output
  // starts without delay.
  filled = 7 * GetChannels();
  ClearAudioBuffer(input.GetData(), filled);
}

void LSinkConvertRateBase::Append(const int* samples, int frames) {
  int channels = GetChannels();
  // Going from 48000 to 1000 Hz the window moves 48 frames per output; with 27 buffered it ends 21
  // beyond them, and those 21 are dropped here when they arrive.
  if (skip > 0) {
    int dropped = int(::min<int64_t>(skip, frames));
    skip -= dropped;
    samples += size_t(dropped) * channels;
    frames -= dropped;
  }
  int* to = input.GetData() + filled;
  int count = frames * channels;
  for (int i = 0; i < count; ++i) to[i] = samples[i] >> 4;
  filled += count;
}

void LSinkConvertRateBase::Write(const int* buffer, int frames) {
  if (IsFailed() || finished || frames <= 0) return;
  AddFramesWritten(frames);
  // At most 15 frames stay buffered between pieces, so every piece fits.
  for (int done = 0; done < frames;) {
    int n = ::min(frames - done, kPiece);
    Append(buffer + size_t(done) * GetChannels(), n);
    _WriteBuffer();
    done += n;
  }
}

void LSinkConvertRateBase::_WriteBuffer() {
  int channels = GetChannels();
  int total = filled / channels;
  const int* in = input.GetData();
  int* out = output.GetData();
  int e = 0;
  int pending = 0;
  while (e < total - 15) {
    if (pending == kPiece) {
      target.Write(out, pending);
      pending = 0;
    }
    const int32_t* h = GetRow(phase);
    const int* x = in + size_t(e) * channels;
    int* o = out + size_t(pending) * channels;
    for (int c = 0; c < channels; ++c) {
      // The 8-tap sums of mixes above full scale pass 32 bits.
      int64_t lo = 0, hi = 0;
      for (int k = 0; k < 8; ++k) lo += int64_t(h[k]) * x[k * channels + c];
      for (int k = 8; k < kTaps; ++k) hi += int64_t(h[k]) * x[k * channels + c];
      // The shifts add up to 12, and 1024, half of 2048, makes the last one round to nearest.
      o[c] = lgain::Saturate(((lo >> 1) + (hi >> 1) + 1024) >> 11);
    }
    ++pending;
    // With step 147 and phases 160, phase runs 0, 147, 134 while e stays at 0 and then becomes 1.
    int t = phase + step;
    e += t / phases;
    phase = t % phases;
  }
  target.Write(out, pending);
  if (e >= total) {
    // A step of more than 15 input frames can pass beyond what is buffered.
    skip += e - total;
    filled = 0;
  } else {
    filled = (total - e) * channels;
    std::memmove(input.GetData(), in + size_t(e) * channels, size_t(filled) * sizeof(int));
  }
}

void LSinkConvertRateBase::_Flush() {
  int zeros[8 * 255] = {};
  // Together with the 7 from _Init this makes N + 15 frames for N real ones, so the loop runs
  // while e < N.
  Append(zeros, 8);
  _WriteBuffer();
}

void LSinkConvertRateBase::Seek(int64_t frame) {
  if (IsFailed() || finished) return;
  // Flushed first, so that the old frames land before the seek; _Init then clears the history for
  // the new place.
  _Flush();
  SetFramesWritten(frame);
  target.SeekSample(InputToOutputFrames(frame));
  _Init();
}

LSoundSink LSinkConvertRate::OpenSink(LSoundSink& sink, bool approximateRatio) const {
  if (sink.GetSampleRate() == rate) return sink;
  return LSoundSink(new LSinkConvertRateBase(sink, rate, approximateRatio));
}

#include "llib/media/peak_limit.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "llib/gen/min_max.h"
#include "llib/media/buffer_levels.h"
#include "llib/media/decibel.h"
#include "llib/media/gain_arithmetic.h"

LSoundSource LSPPeakLimit::OpenSource(LSoundSource& input) {
  if (limit < input.GetMaxSample()) return LSoundSource(new LSRCPeakLimit(input, limit));
  return input;
}

LSRCPeakLimit::LSRCPeakLimit(const LSoundSource& source, int maxSample) : LSoundProcessBase(source) {
  // 0x3FFFFF keeps limit x 512 within 32 bits; a negative limit would divide by zero.
  SetMaxSample(::min(::max(maxSample, 0), 0x3FFFFF));
  int n = GetSampleRate() / (source.IsStreaming() ? 70 : 35);
  n = ::min(n, 8192);
  if (n <= 15) n = 16;
  blockLength = n;
  lookAhead = 3 * n;
  size_t samples = size_t(n) * GetChannels();
  current.SetArraySize(samples);
  next.SetArraySize(samples);
  third.SetArraySize(samples);
  position = lookAhead;
}

int32_t LSRCPeakLimit::GainForBlock(const int* block) {
  int peak = GetBufferPeak(block, blockLength, GetChannels());
  int limit = GetMaxSample();
  if (peak <= limit) return kLGainUnity;
  limited = true;
  // limit / peak on the Q24 scale, so that the peak lands on the limit: a peak rounded to
  // 64 steps first took a full-scale tone a few 16-bit steps under it. Two steps of room:
  // the Q24 product of a negative sample may round one or two away from zero.
  return static_cast<int32_t>((int64_t(std::max(limit - 2, 0)) << 24) / peak);
}

void LSRCPeakLimit::CalculateRamp() {
  int64_t average = (int64_t(gainCurrent) + gainNext + gainBefore + gainThird) / 4;
  int32_t target = static_cast<int32_t>(::min<int64_t>(average, ::min(gainCurrent, gainNext)));
  int32_t difference = target - gain;
  step = difference / blockLength;
  // The remainder first, so that the gain reaches the target at the block's end.
  gain += difference % blockLength;
}

void LSRCPeakLimit::Restart() {
  input.Read(current.GetData(), blockLength);
  input.Read(next.GetData(), blockLength);
  input.Read(third.GetData(), blockLength);
  gainBefore = gainCurrent = GainForBlock(current.GetData());
  gainNext = GainForBlock(next.GetData());
  gainThird = GainForBlock(third.GetData());
  gain = gainCurrent;
  CalculateRamp();
  position = 0;
}

void LSRCPeakLimit::Rotate() {
  // The delivered block's buffer takes the newest block and goes last.
  input.Read(current.GetData(), blockLength);
  std::swap(current, next);   // current: the old next
  std::swap(next, third);     // next: the old third, third: the new block
  gainBefore = gainCurrent;
  gainCurrent = gainNext;
  gainNext = gainThird;
  gainThird = GainForBlock(third.GetData());
  CalculateRamp();
  position = 0;
}

void LSRCPeakLimit::Read(int* buffer, int frames) {
  int channels = GetChannels();
  int delivered = 0;
  while (delivered < frames) {
    if (position >= blockLength) {
      if (position < lookAhead)
        Rotate();
      else
        Restart();
    }
    int count = ::min(blockLength - position, frames - delivered);
    const int* from = current.GetData() + size_t(position) * channels;
    int* to = buffer + size_t(delivered) * channels;
    if (gain >= kLGainUnity && step == 0) {
      std::memcpy(to, from, size_t(count) * channels * sizeof(int));
    } else {
      for (int f = 0; f < count; ++f) {
        for (int c = 0; c < channels; ++c) to[c] = LQ24Product(from[c], gain);
        to += channels;
        from += channels;
        gain += step;
      }
    }
    position += count;
    delivered += count;
  }
}

void LSRCPeakLimit::Seek(int64_t frame) {
  input.SeekSample(frame);
  position = lookAhead;  // the next read fills the look-ahead again
}

int64_t LSRCPeakLimit::GetPositionSample() {
  // Stages below that change time translate the offset into their input's frames.
  int32_t offset = position - lookAhead;
  input.ControlMessage(kLSoundMsgConvertOffset, &offset);
  return ::max<int64_t>(input.GetPositionSample() + offset, 0);
}

int64_t LSRCPeakLimit::GetEndSample() {
  int64_t end = input.GetEndSample();
  return input.IsStreaming() ? end - lookAhead : end;
}

bool LSRCPeakLimit::ControlMessage(int id, void* data) {
  switch (id) {
    case kLSoundMsgGetFramesHeldAhead:
      *static_cast<int32_t*>(data) = lookAhead - position;
      return true;
    case kLSoundMsgGetLimited:
      *static_cast<unsigned char*>(data) = limited ? 1 : 0;
      limited = false;
      return true;
    case kLSoundMsgPositionCorrection: {
      int32_t offset = position - lookAhead;
      input.ControlMessage(kLSoundMsgConvertOffset, &offset);
      *static_cast<int32_t*>(data) -= offset;
      input.ControlMessage(kLSoundMsgPositionCorrection, data);
      return true;
    }
    default:
      return input.ControlMessage(id, data);
  }
}

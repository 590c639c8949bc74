#include "llib/media/convert_rate.h"

#include <cstring>

#include "llib/gen/min_max.h"
#include "llib/media/buffer_levels.h"
#include "llib/media/sample_codecs.h"
#include "llib/media/gain_arithmetic.h"

LSoundSource LSPConvertRate::OpenSource(LSoundSource& input) {
  if (input.Error() || input.GetSampleRate() == target) return input;
  LSoundSource source = input;
  if (target >= 1 && target < (input.GetSampleRate() >> 2))
    source = LSoundSource(new LSRCConvertRate(source, target * 2, false, approximate));
  return LSoundSource(new LSRCConvertRate(source, target, false, approximate));
}

LSRCConvertRate::LSRCConvertRate(const LSoundSource& source, int targetRate, bool wideMargin,
                                 bool approximateRatio)
    : LSoundProcessBase(source),
      LConvertRateBase(source.GetSampleRate(), targetRate < 1 ? 44100 : targetRate, kTaps,
                       wideMargin, approximateRatio) {
  SetFormat(targetRate, source.GetChannels());
  if (GetMaxSample() <= 0x100000) SetMaxSample(GetMaxSample() * 2);
  size_t samples = size_t(kTaps + kCapacity) * GetChannels();
  buffer.SetArrayCapacityLarge(samples);
  if (buffer.GetData()) ClearAudioBuffer(buffer.GetData(), int(samples));
  if (!HasTable() || !buffer.GetData()) SetErrorCode(kLSoundErrorBadFormat);
}

void LSRCConvertRate::SetShift(int s) {
  shift = s;
  rounding = s < 15 ? (1 << (15 - s)) >> 1 : 0;
}

namespace {

// One output sample: the 63 taps in two partial sums, each halved before they are added.
// Each product fits 32 bits (|x| <= 32768, |h| <= 63898); the sums are kept in 64 bits so
// that full-scale input cannot wrap them.
template <int kChannels>
inline void Convolve(const int* x, int channels, const int32_t* h, int shift, int rounding,
                     int* out) {
  constexpr int kMax = kChannels > 0 ? kChannels : 1;
  int n = kChannels > 0 ? kChannels : channels;
  for (int c0 = 0; c0 < n; c0 += kMax) {
    int64_t lo[kMax] = {}, hi[kMax] = {};
    int stride = kChannels > 0 ? kChannels : channels;
    for (int k = 0; k < 32; ++k)
      for (int c = 0; c < kMax; ++c) lo[c] += int64_t(h[k] * x[k * stride + c0 + c]);
    for (int k = 32; k < 63; ++k)
      for (int c = 0; c < kMax; ++c) hi[c] += int64_t(h[k] * x[k * stride + c0 + c]);
    for (int c = 0; c < kMax; ++c) {
      int64_t v = (lo[c] >> 1) + (hi[c] >> 1) + rounding;
      v = shift <= 15 ? v >> (15 - shift) : v * (int64_t(1) << (shift - 15));
      out[c0 + c] = lgain::Saturate(v);
    }
  }
}

}  // namespace

void LSRCConvertRate::Read(int* out, int frames) {
  int channels = GetChannels();
  if (!HasTable() || !buffer.GetData()) {
    ClearAudioBuffer(out, frames, GetChannels());
    return;
  }
  for (int i = 0; i < frames; ++i, out += channels) {
    windowStart += phase / phases;
    phase %= phases;
    while (windowStart >= loaded) ReadBuffer();
    const int* x = buffer.GetData() + size_t(windowStart) * channels;
    const int32_t* h = GetRow(phase);
    if (channels == 1)
      Convolve<1>(x, 1, h, shift, rounding, out);
    else if (channels == 2)
      Convolve<2>(x, 2, h, shift, rounding, out);
    else
      Convolve<0>(x, channels, h, shift, rounding, out);
    phase += step;
  }
}

void LSRCConvertRate::ReadBuffer() {
  int channels = GetChannels();
  int* data = buffer.GetData();
  if (loaded > kCapacity - 257) {
    std::memmove(data, data + size_t(loaded) * channels, size_t(kTaps) * channels * sizeof(int));
    windowStart -= loaded;
    loaded = 0;
  }
  int* front = data + size_t(loaded) * channels;
  if (shift > 0) {
    // Their low bits stay lost.
    for (int i = 0; i < kTaps * channels; ++i) front[i] = lgain::Saturate(int64_t(front[i]) * (int64_t(1) << shift));
  }
  int n = ::min(kCapacity - loaded, kLoad);
  if (input.IsStreaming()) {
    int64_t available = input.GetEndSample() - input.GetPositionSample();
    n = available <= 0 ? 64 : int(::min<int64_t>(n, available));
  }
  input.Read(front + size_t(kTaps) * channels, n);

  int peak = GetBufferPeak(front, n + kTaps, GetChannels());
  int s = 0;
  while ((peak >> s) > 32767) ++s;
  SetShift(s);
  if (s > 0) {
    int64_t half = (int64_t(1) << s) >> 1;
    size_t count = size_t(n + kTaps) * channels;
    for (size_t i = 0; i < count; ++i) front[i] = static_cast<int>((front[i] + half) >> s);
  }
  loaded += n;
}

int64_t LSRCConvertRate::GetPositionSample() {
  int64_t ahead = int64_t(loaded) - windowStart + kHistory;
  return InputToOutputFrames(input.GetPositionSample() - ahead, phase);
}

int64_t LSRCConvertRate::GetEndSample() {
  int64_t end = input.GetEndSample();
  if (!input.IsStreaming()) return InputToOutputFrames(end);
  return InputToOutputFrames(end - 33) - 1;
}

void LSRCConvertRate::Seek(int64_t frame) {
  int64_t r = LConvertRateBase::FloorMod(frame, phases);
  int64_t q = (frame - r) / phases;
  int64_t at = q * step + r * step / phases;
  phase = static_cast<int>(r * step % phases);
  // Before the input's start the window moves on by one frame instead, so that its
  // centre still lands on the right input frame.
  if (at - 31 >= 0) {
    input.SeekSample(at - 31);
  } else {
    input.SeekSample(at - 32);
    phase += phases;
  }
  windowStart = kHistory;
  loaded = 0;
  SetShift(0);
  if (buffer.GetData()) input.Read(buffer.GetData() + size_t(kHistory) * GetChannels(), 31);
}

bool LSRCConvertRate::ControlMessage(int id, void* data) {
  if (!data) return false;
  if (id == kLSoundMsgGetResamplerInputPosition) {
    *static_cast<int64_t*>(data) = input.GetPositionSample();
    return true;
  }
  if (id == kLSoundMsgSeekResamplerInput) {
    input.SeekSample(*static_cast<const int64_t*>(data));
    return true;
  }
  return input.ControlMessage(id, data);
}

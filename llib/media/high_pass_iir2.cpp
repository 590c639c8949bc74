/*
 * The source made here reads its input into the caller's buffer and filters that in place, so its
 * output depends on the samples read before. The coefficients are worked out at construction; the
 * history of each channel carries over from one read to the next, and a seek clears it.
 */
#include "llib/media/high_pass_iir2.h"

#include <cmath>

#include "llib/media/gain_arithmetic.h"

namespace {

// The filter's output can overshoot a full-scale input.
constexpr int kLargestOutput = 0x3FFFFF;

int32_t Whole(double v) { return static_cast<int32_t>(std::trunc(v)); }

}  // namespace

LHighPassIIR2::LHighPassIIR2(int hz, int rate, unsigned char channelCount)
    : states(channelCount), channels(channelCount), cutOff(hz < 1 ? 10 : hz), sampleRate(rate < 1 ? 44100 : rate) {
  // At half the rate the poles reach the unit circle, beyond it they leave it.
  if (cutOff > 0.49 * sampleRate) cutOff = static_cast<int>(0.49 * sampleRate);
  if (cutOff < 1) cutOff = 1;
  Rebuild();
}

void LHighPassIIR2::Rebuild() {
  double w = 6.283185307179586 * cutOff / sampleRate;
  double c = std::cos(w);
  double alpha = std::sin(w) / 1.414;
  double a0 = 1 + alpha;
  a1 = Whole(c * -2 * 16777216 / a0);
  a2 = Whole((1 - alpha) * 16777216 / a0);
  b0 = Whole((c + 1) * 0.5 * 16777216 / a0);
  // Exactly -2 b0, so that a constant has no way through.
  b1 = -2 * b0;
}

void LHighPassIIR2::ApplyFilter(int* buffer, int frames) {
  for (unsigned char ch = 0; ch < channels; ++ch) {
    ChanPersistData s = states[ch];
    int* at = buffer + ch;
    for (int f = 0; f < frames; ++f, at += channels) {
      const int x = *at;
      // x2 shares b0, since the design's third coefficient equals its first.
      const int64_t sum = (int64_t(x) + s.x2) * b0 + int64_t(s.x1) * b1 - int64_t(s.y1) * a1 - int64_t(s.y2) * a2 +
                          s.carried;
      // The shift rounds down, so the part carried is never negative: a sum of -1 gives y = -1 and
      // carries 16777215.
      const int64_t y = sum >> 24;
      s.carried = sum - y * 16777216;
      const int out = lgain::Saturate(y);
      *at = out;
      s.x2 = s.x1;
      s.x1 = x;
      s.y2 = s.y1;
      // The recursion feeds on the saturated value, the one the buffer got, not on y.
      s.y1 = out;
    }
    states[ch] = s;
  }
}

void LHighPassIIR2::Clear() {
  for (ChanPersistData& s : states) s = ChanPersistData();
}

LSRCHighPassIIR2::LSRCHighPassIIR2(const LSoundSource& source, int hz)
    : LSoundProcessBase(source), filter(hz, source.GetSampleRate(), source.GetChannels()) {
  SetMaxSample(kLargestOutput);
}

void LSRCHighPassIIR2::Read(int* buffer, int frames) {
  input.Read(buffer, frames);
  if (!Error() && frames > 0) filter.ApplyFilter(buffer, frames);
}

// Samples from before the jump would otherwise ring on into the new position.
void LSRCHighPassIIR2::Seek(int64_t frame) {
  LSoundProcessBase::Seek(frame);
  filter.Clear();
}

LSoundSource LSPHighPassIIR2::OpenSource(LSoundSource& input) {
  return holder.Hold(new LSRCHighPassIIR2(input, cutOff));
}

LPtr<LSoundProcess> LSPHighPassIIR2::GetNewCopy() const { return LPtr<LSoundProcess>(new LSPHighPassIIR2(cutOff)); }

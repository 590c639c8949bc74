/*
 * Scales samples in place by gains that follow keyed points, for volume across all channels and
 * for pan on two. The constructors turn the points into parallel arrays of frames and gains; each
 * Read pulls the input first, then walks the segments its buffer overlaps.
 */
#include "llib/effects/sound_envelope.h"

#include <cmath>

#include "llib/media/gain_arithmetic.h"
#include "llib/media/decibel.h"

namespace {

// Calls segment(i, from, to) for each run of input frames first..end that lies between
// point i - 1 and point i (frames ascending).
template <class Segment>
void WalkSegments(const std::vector<int64_t>& points, int64_t first, int64_t end, Segment segment) {
  if (points.empty() || points.front() >= end || points.back() <= first) return;
  int64_t cur = first;
  size_t i = 0;
  // The inner loop passes points at or before cur, so a segment has points[i - 1] <= cur <
  // points[i]: of points on one frame the last counts, and RampAt never divides by zero.
  while (cur < end) {
    while (i < points.size() && points[i] <= cur) ++i;
    if (i == points.size()) return;
    if (i == 0) {
      cur = points[0];
      continue;
    }
    int64_t to = points[i] < end ? points[i] : end;
    segment(i, cur, to);
    cur = to;
  }
}

// The gain at frame cur of the segment from point i - 1 to point i, and its step.
struct Ramp {
  int32_t gain, step;
};
Ramp RampAt(const std::vector<int64_t>& frames, const std::vector<int32_t>& gains, size_t i, int64_t cur) {
  int64_t q = frames[i - 1];
  // The step is cut towards zero, but the start is counted from the point, so a read from
  // mid-segment gives the same gains. From 1000 to 0 over 300 frames the step is -3: 700 at frame
  // 100, 103 at frame 299.
  int32_t step = int32_t((int64_t(gains[i]) - gains[i - 1]) / (frames[i] - q));
  return {int32_t(gains[i - 1] + int64_t(step) * (cur - q)), step};
}

template <class Point>
std::vector<int64_t> FramesOf(LList<Point>& points, int rate) {
  std::vector<int64_t> frames;
  for (const Point& p : points) frames.push_back(p.position.GetSamples(rate));
  return frames;
}

}  // namespace

LSRCGainEnvelope::LSRCGainEnvelope(LSoundSource& source, LList<LEnvelopePointVol>& points)
    : LSoundProcessBase(source), frames_(FramesOf(points, GetSampleRate())) {
  for (const LEnvelopePointVol& p : points) {
    gains_.push_back(p.GetDB().GetLin());
    dbs_.push_back(gains_.back() == 0 ? -100.0 : double(p.GetDB().GetDB()));
  }
}

void LSRCGainEnvelope::Read(int* buffer, int frames) {
  input.Get()->Read(buffer, frames);
  ProcessVolume(buffer, frames);
}

void LSRCGainEnvelope::ProcessVolume(int* buffer, int frames) {
  // The input has already been read, so its position is the buffer's end; before the read, the
  // envelope would be off by one buffer.
  const int64_t end = input.GetPositionSample(), first = end - frames;
  const int channels = GetChannels();
  WalkSegments(frames_, first, end, [&](size_t i, int64_t from, int64_t to) {
    int* s = buffer + (from - first) * channels;
    // Just one end is silent, so the ramp runs in dB: from -24 dB to silence over 1000 frames it
    // falls 0.076 dB a frame, to -62 dB halfway.
    if ((gains_[i - 1] == 0) != (gains_[i] == 0)) {
      const int64_t q = frames_[i - 1];
      const double perFrame = (dbs_[i] - dbs_[i - 1]) / double(frames_[i] - q);
      double gain = std::pow(10.0, (dbs_[i - 1] + perFrame * double(from - q)) / 20);
      const double step = std::pow(10.0, perFrame / 20);
      for (; from < to; ++from, gain *= step) {
        // A silent starting point gives exactly 0, not the small gain of -100 dB.
        const int32_t g = from == q && gains_[i - 1] == 0 ? 0 : int32_t(gain * kLGainUnity + 0.5);
        for (int c = 0; c < channels; ++c, ++s) *s = LQ24Product(*s, g);
      }
      return;
    }
    Ramp r = RampAt(frames_, gains_, i, from);
    for (; from < to; ++from, r.gain += r.step)
      for (int c = 0; c < channels; ++c, ++s) *s = LQ24Product(*s, r.gain);
  });
}

LSRCPanEnvelope::LSRCPanEnvelope(LSoundSource& source, LList<LEnvelopePointPan>& points)
    : LSoundProcessBase(source), frames_(FramesOf(points, GetSampleRate())) {
  for (const LEnvelopePointPan& p : points) {
    LDBMultiChannel<LdB<signed char>> levels = p.GetPanDB();
    left_.push_back(levels[0].GetLin());
    right_.push_back(levels[1].GetLin());
  }
}

void LSRCPanEnvelope::Read(int* buffer, int frames) {
  input.Get()->Read(buffer, frames);
  if (GetChannels() == 2) ProcessPan(buffer, frames);
}

void LSRCPanEnvelope::ProcessPan(int* buffer, int frames) {
  const int64_t end = input.GetPositionSample(), first = end - frames;
  WalkSegments(frames_, first, end, [&](size_t i, int64_t from, int64_t to) {
    // Pan stays linear in gain even towards a silent side.
    Ramp l = RampAt(frames_, left_, i, from), r = RampAt(frames_, right_, i, from);
    for (int* s = buffer + (from - first) * 2; from < to; ++from, s += 2, l.gain += l.step, r.gain += r.step) {
      s[0] = LQ24Product(s[0], l.gain);
      s[1] = LQ24Product(s[1], r.gain);
    }
  });
}

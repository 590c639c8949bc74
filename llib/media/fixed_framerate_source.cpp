#include "llib/media/fixed_framerate_source.h"

#include <algorithm>
#include <cmath>

LFixedFramerateSource::LFixedFramerateSource(const LVideoSource& source, double frameRate,
                                             bool fromSeekTarget)
    : LVideoProcessSourceBase(source), fromSeekTarget_(fromSeekTarget) {
  if (!(frameRate > 0)) frameRate = 30.0;
  period_ = 1000.0 / frameRate;
  sourceRate_ = std::max(source.GetFormat().frameRate, 0.1);
  format.frameRate = frameRate;
}

double LFixedFramerateSource::SourceTime(int position) const {
  // Source times are whole milliseconds, rounded or cut: one within a millisecond of a frame
  // time of the source's rate is that time (a 30 fps frame at 67 ms is at 66.67, not due at
  // 66.9; at 7633 ms it is at 7633.33, not due at 7632.6). Any other may stand for a time
  // half a millisecond before it.
  const double grid = std::round(double(position) * sourceRate_ / 1000.0) * 1000.0 / sourceRate_;
  return std::fabs(grid - position) < 1.0 ? grid : position - 0.5;
}

bool LFixedFramerateSource::ReadAhead(LProcessInterface& process, unsigned timeout) {
  return input.ReadFrame(process, lookAhead_, timeout);
}

bool LFixedFramerateSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                      unsigned timeout) {
  if (length != 0 && length < position) {
    ended_ = true;
    return false;
  }
  // An output frame is counted only once it is given: a read that times out (a busy
  // machine) leaves this frame and the held picture as they were, so the retry shows
  // the same picture at the same time and no picture is lost.
  const double exact = origin_ + double(next_) * period_;
  const int t = int(exact);
  const double due = exact + 1e-6;
  position = t;

  if (still_) {
    if (!held_.IsValid() && !(input.Seek(0) && input.ReadFrame(process, held_, timeout)))
      return false;
  } else {
    if (!primed_) {
      if (!ReadAhead(process, timeout)) {
        ended_ = input.IsEnd();
        return false;
      }
      held_.CopyFrom(lookAhead_);
      primed_ = true;
    }
    while (lookAheadTaken_ || due >= SourceTime(lookAhead_.position)) {
      if (!lookAheadTaken_) {
        held_.Swap(lookAhead_);
        lookAheadTaken_ = true;
      }
      if (ReadAhead(process, timeout)) {
        lookAheadTaken_ = false;
        // A source whose times stand still must not keep this loop reading.
        if (lookAhead_.position <= held_.position) break;
        continue;
      }
      if (!input.IsEnd()) return false;
      lookAheadTaken_ = false;
      if (!firstOutputDone_) {
        still_ = true;
      } else {
        primed_ = false;
        // The last frame lasts one frame of the source's rate; a time past that is past the end.
        if (due >= SourceTime(held_.position) + 1000.0 / sourceRate_) {
          ended_ = true;
          return false;
        }
      }
      break;
    }
    firstOutputDone_ = true;
  }
  ++next_;
  frame.CopyFrom(held_);
  frame.position = t;
  return true;
}

bool LFixedFramerateSource::Seek(int target) {
  // The frame a whole-millisecond target names, whether it was truncated or rounded:
  // 8000 ms is frame 240 at 30 fps, though 8000 / (1000 / 30) falls just below 240.
  const int64_t n = std::max<int64_t>(0, int64_t(std::floor((target + 1) / period_ - 1e-9)));
  const int64_t back = int64_t(format.frameRate / sourceRate_ * 1.5) + 1;
  const int64_t m = std::max<int64_t>(0, n - back);
  origin_ = fromSeekTarget_ ? std::max(0.0, target - double(n) * period_) : 0;
  // On the same grid: a source whose frames follow the target (a speed stage) keeps
  // them where this one samples.
  if (!input.Seek(int(origin_ + double(m) * period_))) return false;
  next_ = n;
  position = target;
  lookAhead_.image.Destroy();
  held_.image.Destroy();
  primed_ = ended_ = lookAheadTaken_ = false;
  return true;
}

bool LFixedFramerateSource::ControlMessage(int id, void* data) {
  if (id != 0) return input.ControlMessage(id, data);
  firstOutputDone_ = true;
  return true;
}

/*
 * Turns the marked times into a sorted list of key frame periods once, at construction, then flags
 * frames against that list as they pass. Plan fills long gaps between marks with further key
 * frames. ReadFrame looks up each frame's rounded period, with lastPeriod_ remembering how far
 * reading has come, and Seek resets that memory.
 */
#include "llib/media/key_frame_marks.h"

#include <algorithm>
#include <cmath>

#include "llib/media/video_frame_duration.h"

namespace {

// Milliseconds per frame, kept above zero even for a missing rate because the callers divide by
// it.
double Duration(double frameRate) {
  const double d = LGetVideoFrameDuration(frameRate > 0 ? frameRate : 30.0);
  return d > 0 ? d : 1000.0 / 30;
}

}  // namespace

LKeyFrameMarksSource::LKeyFrameMarksSource(const LVideoSource& source,
                                           const std::vector<int64_t>& times,
                                           LKeyFrameGroups groups)
    : LVideoProcessSourceBase(source) {
  std::vector<int64_t> marks;
  for (int64_t ms : times)
    if (ms >= 0) marks.push_back(FrameAt(ms, format.frameRate));
  std::sort(marks.begin(), marks.end());
  marks.erase(std::unique(marks.begin(), marks.end()), marks.end());
  keys_ = Plan(marks, groups);
}

int64_t LKeyFrameMarksSource::FrameAt(int64_t ms, double frameRate) {
  return int64_t(std::floor(double(ms + 1) / Duration(frameRate)));
}

std::vector<int64_t> LKeyFrameMarksSource::Plan(const std::vector<int64_t>& marks,
                                                LKeyFrameGroups groups) {
  std::vector<int64_t> keys;
  int64_t last = 0, unit = 0;  // the last key frame, the last that started a unit
  for (int64_t mark : marks) {
    if (mark <= 0) continue;
    std::vector<int64_t> between;
    int64_t unitBefore = unit;
    const int64_t span = mark - last;
    if (groups.longest > 0 && span > groups.longest) {
      // Rounding up gives the fewest groups within the limit: with longest 15, shortest 10 and a
      // first mark at 40, n is 3, q 13 and longer 1, so the keys fall at 13, 26 and 40.
      const int64_t n = (span + groups.longest - 1) / groups.longest;
      const int64_t q = span / n, longer = span % n;
      int64_t at = last;
      for (int64_t k = 0; k + 1 < n; ++k) {
        at += q + (k >= n - longer ? 1 : 0);
        between.push_back(at);
        // A key placed too near the last unit starts none, so the next distance still counts from
        // the older unit.
        if (at - unitBefore >= groups.shortest) unitBefore = at;
      }
    }
    // Left out, the groups up to the next mark are placed from the last key frame kept.
    if (mark - unitBefore < groups.shortest) continue;
    keys.insert(keys.end(), between.begin(), between.end());
    keys.push_back(mark);
    last = unit = mark;
  }
  return keys;
}

// A frame's own position, rounded by the stage that made it.
int64_t LKeyFrameMarksSource::Period(int64_t ms) const {
  // Nearest, where FrameAt rounds down: with periods of 33.33 ms, position 33 is 0.99 periods and
  // belongs to period 1.
  return std::llround(double(ms) / Duration(format.frameRate));
}

bool LKeyFrameMarksSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                     unsigned timeout) {
  if (!input.ReadFrame(process, frame, timeout)) return false;
  const int64_t period = Period(frame.position);
  // The first frame at or past a key period takes its mark, should that one be missing.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), lastPeriod_);
  const bool key = next != keys_.end() && *next <= period;
  const bool beforeKey = !key && std::binary_search(keys_.begin(), keys_.end(), period + 1);
  frame.flags &= ~(kLVideoFrameKey | kLVideoFrameBeforeKey);
  if (key) frame.flags |= kLVideoFrameKey;
  if (beforeKey) frame.flags |= kLVideoFrameBeforeKey;
  // Never moves back, so a repeated or earlier frame cannot take the same mark twice.
  lastPeriod_ = std::max(lastPeriod_, period);
  position = frame.position;
  return true;
}

bool LKeyFrameMarksSource::Seek(int target) {
  if (!input.Seek(target)) return false;
  // One less, because ReadFrame searches for keys strictly after lastPeriod_ and would otherwise
  // pass over one at the target itself.
  lastPeriod_ = Period(target) - 1;
  position = target;
  return true;
}

LVideoSource LKeyFrameMarksSource::OpenSource(const LVideoSource& source,
                                              const std::vector<int64_t>& times,
                                              LKeyFrameGroups groups) {
  if (source.Error() || times.empty()) return source;
  return LVideoSource(new LKeyFrameMarksSource(source, times, groups));
}

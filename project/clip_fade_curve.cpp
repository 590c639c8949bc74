// The fade curve of a clip's sound: its level between the fade points, and the points of
// a region of it as the timeline draws the volume line.
#include <vector>

#include "project/clip.h"

namespace {

// Appends to an owning list in constant time.
class FadePointAppender {
public:
  explicit FadePointAppender(LList<LSoundClipFadePoint>& list) : list_(list) {}
  void Add(int64_t position, double level) {
    auto* point = new LSoundClipFadePoint(LSoundTime(position), level, LSoundClipFadePoint::kFadeTypeDefault);
    list_.AddAfter(point, last_);
    last_.Set(point);
  }

private:
  LList<LSoundClipFadePoint>& list_;
  LListIterator<LSoundClipFadePoint> last_;
};

struct FadeSegment {
  int64_t start;
  int64_t end;
  double startLevel;
  double endLevel;
};

}  // namespace

double QMClip::GetFadeAmplitudeAtPosition(int position) const {
  return GetFadeAmplitudeAtPosition(chain_.fadePoints, position);
}

double QMClip::GetFadeAmplitudeAtPosition(const LList<LSoundClipFadePoint>& points, int position) {
  int64_t previousPosition = 0;
  double previousLevel = 0.0;
  for (const LSoundClipFadePoint& point : points) {
    int64_t at = point.position.GetTime();
    if (at > position) {
      // Before 0 the curve has no slope to follow: it keeps the level it starts with.
      if (at <= previousPosition) return previousLevel;
      return previousLevel + double(position - previousPosition) / double(at - previousPosition) *
                                 (point.level - previousLevel);
    }
    previousPosition = at;
    previousLevel = point.level;
  }
  return previousLevel;
}

void QMClip::GetFadeListInRegion(LList<LSoundClipFadePoint>& out, int start, int end) const {
  GetFadeListInRegionInt(out, start, end);
}

void QMClip::GetFadeListInRegionInt(LList<LSoundClipFadePoint>& out, int start, int end) const {
  out.Clear();
  int64_t from = start == -1 ? GetIn(false) : start;
  int64_t to = end == -1 ? GetOut(false) : end;
  bool reversed = chain_.speed < 0;
  if (reversed) {
    int64_t length = GetMaxDuration(false);
    int64_t mirroredFrom = length - to;
    to = length - from;
    from = mirroredFrom;
  }
  const LList<LSoundClipFadePoint>& points = chain_.fadePoints;
  if (points.IsEmpty()) return;

  std::vector<FadeSegment> segments;
  int64_t previousPosition = -1;
  double previousLevel = 0.0;
  for (const LSoundClipFadePoint& point : points) {
    segments.push_back({previousPosition, point.position.GetTime(), previousLevel, point.level});
    previousPosition = point.position.GetTime();
    previousLevel = point.level;
  }
  segments.push_back({previousPosition, GetMaxDuration(false), previousLevel, previousLevel});

  FadePointAppender appender(out);
  for (const FadeSegment& s : segments) {
    if (!(s.end >= from && to >= s.start)) continue;
    double u = s.startLevel;
    double v = s.endLevel;
    // A segment of no length (two points at one position) is a step: no level between.
    if (s.end != s.start) {
      double span = double(s.end - s.start);
      u = (double(from - s.start) * s.endLevel + double(s.end - from) * s.startLevel) / span;
      v = (double(s.end - to) * s.startLevel + double(to - s.start) * s.endLevel) / span;
    }
    if (s.start <= from && to <= s.end) {
      appender.Add(from, u);
      appender.Add(to, v);
    } else if (s.start < from) {
      appender.Add(from, u);
      appender.Add(s.end, s.endLevel);
    } else if (to < s.end) {
      appender.Add(s.start, s.startLevel);
      appender.Add(to, v);
    } else {
      appender.Add(s.start, s.startLevel);
    }
  }

  int64_t duration = GetDuration(false);
  for (LSoundClipFadePoint& point : out) {
    int64_t relative = point.position.GetTime() - from;
    point.position.SetTime(reversed ? duration - relative : relative);
  }
}

#include "llib/effects/curve_settings.h"

#include <algorithm>
#include <cmath>

namespace {

int ClampLevel(int value) { return std::clamp(value, 0, 255); }

// Rounded half away from zero into 0..255; what is no number is 0. What std::round
// gives, without its call: below 0.5 rounds to 0 or less, and for the rest the fraction
// left by the truncation is exact.
int LevelOf(float value) {
  if (!(value >= 0.5f)) return 0;
  if (value >= 255.5f) return 255;
  const int whole = static_cast<int>(value);
  return value - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole;
}

struct Point {
  float x, y;
};

// The blend of two points by where t lies between their knots tp and tq;
// coinciding knots (coinciding points) give the first.
class Blend {
public:
  Blend(float tp, float tq) : tp_(tp), tq_(tq), inverse_(tq == tp ? 0 : 1 / (tq - tp)) {}
  Point operator()(const Point& p, const Point& q, float t) const {
    if (inverse_ == 0) return p;
    float wp = (tq_ - t) * inverse_;
    float wq = (t - tp_) * inverse_;
    return {wp * p.x + wq * q.x, wp * p.y + wq * q.y};
  }

private:
  float tp_, tq_, inverse_;
};

// The centripetal knot step: the square root of the distance.
float KnotStep(const Point& a, const Point& b) {
  float dx = b.x - a.x;
  float dy = b.y - a.y;
  return std::pow(dx * dx + dy * dy, 0.25f);
}

}  // namespace

LCurveSettings::LCurveSettings() {
  for (int i = 0; i < 256; ++i) table_[i] = static_cast<uint8_t>(i);
  points_.AddTop(new LCurvePoint(255, 255));
  points_.AddTop(new LCurvePoint(0, 0));
}

LCurveSettings::LCurveSettings(const LCurveSettings& other) {
  std::copy(other.table_, other.table_ + 256, table_);
  LListAppendCopy(points_, other.points_);
}

LCurveSettings& LCurveSettings::operator=(const LCurveSettings& other) {
  if (&other != this) {
    std::copy(other.table_, other.table_ + 256, table_);
    LListCopy(points_, other.points_);
  }
  return *this;
}

bool LCurveSettings::operator==(const LCurveSettings& other) const {
  auto mine = points_.begin();
  auto theirs = other.points_.begin();
  for (; mine != points_.end() && theirs != other.points_.end(); ++mine, ++theirs) {
    if (mine->x != theirs->x || mine->y != theirs->y) return false;
  }
  return mine == points_.end() && theirs == other.points_.end();
}

void LCurveSettings::AddPoint(int x, int y) { points_.AddOrdered(new LCurvePoint(ClampLevel(x), ClampLevel(y))); }

void LCurveSettings::SetPoints(std::vector<LCurvePoint> points) {
  for (LCurvePoint& point : points) {
    point.x = ClampLevel(point.x);
    point.y = ClampLevel(point.y);
  }
  std::stable_sort(points.begin(), points.end());
  points_.Clear();
  for (auto at = points.rbegin(); at != points.rend(); ++at) points_.AddTop(new LCurvePoint(*at));
}

void LCurveSettings::UpdateCurveValues() {
  std::vector<LCurvePoint> extended;
  for (const LCurvePoint& point : points_) extended.emplace_back(ClampLevel(point.x), ClampLevel(point.y));
  size_t n = extended.size();
  if (n < 2) return;
  LCurvePoint first = extended[0];
  LCurvePoint last = extended[n - 1];
  // Phantom ends, each the mirror of its neighbour through the end point.
  LCurvePoint before(2 * first.x - extended[1].x, 2 * first.y - extended[1].y);
  LCurvePoint after(2 * last.x - extended[n - 2].x, 2 * last.y - extended[n - 2].y);
  extended.insert(extended.begin(), before);
  extended.push_back(after);
  for (size_t i = 0; i + 3 < extended.size(); ++i) {
    Interpolate(extended[i], extended[i + 1], extended[i + 2], extended[i + 3]);
  }
  for (int x = 0; x < first.x; ++x) table_[x] = static_cast<uint8_t>(first.y);
  if (last.x <= 254) {
    for (int x = last.x; x <= 255; ++x) table_[x] = static_cast<uint8_t>(last.y);
  }
}

void LCurveSettings::Interpolate(const LCurvePoint& a, const LCurvePoint& b, const LCurvePoint& c,
                                 const LCurvePoint& d) {
  const Point p0{float(a.x), float(a.y)}, p1{float(b.x), float(b.y)};
  const Point p2{float(c.x), float(c.y)}, p3{float(d.x), float(d.y)};
  const float t0 = 0;
  const float t1 = t0 + KnotStep(p0, p1);
  const float t2 = t1 + KnotStep(p1, p2);
  const float t3 = t2 + KnotStep(p2, p3);
  const Blend blend01(t0, t1), blend12(t1, t2), blend23(t2, t3), blend02(t0, t2), blend13(t1, t3);
  const int steps = c.x - b.x;
  int previous = b.x;
  for (int i = 0; i <= steps; ++i) {
    // Two points at one x make a single sample, at the first.
    float t = steps == 0 ? t1 : t1 + float(i) * (t2 - t1) / float(steps);
    // Barry and Goldman's pyramid of linear blends.
    Point a1 = blend01(p0, p1, t);
    Point a2 = blend12(p1, p2, t);
    Point a3 = blend23(p2, p3, t);
    Point spline = blend12(blend02(a1, a2, t), blend13(a2, a3, t), t);
    int x = LevelOf(spline.x);
    int y = LevelOf(spline.y);
    // Samples on one entry are averaged; entries no sample hit between two
    // samples take the mean of both.
    table_[x] = static_cast<uint8_t>(x == previous ? (table_[x] + y) / 2 : y);
    for (int between = previous + 1; between < x; ++between) {
      table_[between] = static_cast<uint8_t>((table_[previous] + table_[x]) / 2);
    }
    previous = x;
  }
}

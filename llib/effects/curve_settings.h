// LCurveSettings: one tone curve of the colour-curves effect: control points
// in 0..255 units, kept in order of x, and the 256-entry table of output
// levels computed from them with a centripetal Catmull-Rom spline.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/gen/owning_list.h"

class LCurvePoint : public LListable {
public:
  LCurvePoint(int x, int y) : x(x), y(y) {}
  bool operator<(const LCurvePoint& other) const { return x < other.x; }
  int x;
  int y;
};

class LCurveSettings {
public:
  // The identity: points (0, 0) and (255, 255), table i -> i.
  LCurveSettings();
  LCurveSettings(const LCurveSettings& other);
  LCurveSettings& operator=(const LCurveSettings& other);

  // The same points (the tables are not compared).
  bool operator==(const LCurveSettings& other) const;

  // Inserts a point after those of an equal or smaller x; coordinates are
  // held to 0..255. The table is not recomputed.
  void AddPoint(int x, int y);
  // Replaces the points by these, ordered by x as AddPoint would order them.
  void SetPoints(std::vector<LCurvePoint> points);
  // Recomputes the table from the points; fewer than two change nothing.
  // Points edited in place are held to 0..255 here as well.
  void UpdateCurveValues();

  const LList<LCurvePoint>& GetPoints() const { return points_; }
  LList<LCurvePoint>& GetPoints() { return points_; }
  uint32_t GetPointCount() const { return uint32_t(points_.GetCount()); }
  const uint8_t* GetTable() const { return table_; }

private:
  // Draws the segment from b to c into the table.
  void Interpolate(const LCurvePoint& a, const LCurvePoint& b, const LCurvePoint& c, const LCurvePoint& d);

  uint8_t table_[256];
  LList<LCurvePoint> points_;
};

/*
 * Tests a tone curve's points, its computed table and its copies, directly and through
 * LEffectCurves, which holds four such curves and stores them as text. Changing a curve's points
 * leaves its table alone until UpdateCurveValues runs, so the direct tests call it before they
 * look at levels. Table and Points turn a curve into plain vectors that can be compared and
 * printed.
 */
#include "llib/effects/curve_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "llib/effects/curves_effect_record.h"
#include "llib/effects/effect_record_test_support.h"

namespace {

using qmtest::Text;

// Four curves in the order rgb, red, green, blue, each a count followed by its numbered x and y
// pairs. Saving must give these exact bytes, order included.
constexpr char kIdentityCurves[] =
  "rgbcount=2&rgbx0=0&rgby0=0&rgbx1=255&rgby1=255&redcount=2&redx0=0&redy0=0&redx1=255&redy1=255"
  "&greencount=2&greenx0=0&greeny0=0&greenx1=255&greeny1=255&bluecount=2&bluex0=0&bluey0=0&bluex1=255&bluey1=255";

std::vector<int> Table(const LCurveSettings& curve) { return std::vector<int>(curve.GetTable(), curve.GetTable() + 256); }

std::vector<int> Identity() {
  std::vector<int> table(256);
  for (int i = 0; i < 256; ++i) table[i] = i;
  return table;
}

std::vector<std::pair<int, int>> Points(const LCurveSettings& curve) {
  std::vector<std::pair<int, int>> points;
  for (const LCurvePoint& point : curve.GetPoints()) points.emplace_back(point.x, point.y);
  return points;
}

// Equal neighbours are allowed, as flat stretches and rounding produce them; a table of fewer than
// two entries passes.
bool Rises(const std::vector<int>& table) {
  for (size_t i = 1; i < table.size(); ++i) {
    if (table[i] < table[i - 1]) return false;
  }
  return true;
}

TEST(CurveSettings, IdentityStaysIdentity) {
  LCurveSettings curve;
  EXPECT_EQ(Table(curve), Identity());
  // The recomputed spline must be the same straight line: the mirrored end points are (-255, -255)
  // and (510, 510), on the diagonal with the two real ones.
  curve.UpdateCurveValues();
  EXPECT_EQ(Table(curve), Identity());

  LEffectCurves curves;
  EXPECT_EQ(Text(curves), kIdentityCurves);
  LEffectCurves loaded;
  EXPECT_TRUE(loaded.LoadFromString(Text(curves).c_str()));
  EXPECT_EQ(Text(loaded), kIdentityCurves);
  for (const LCurveSettings* c : {&loaded.master, &loaded.red, &loaded.green, &loaded.blue}) {
    EXPECT_EQ(Table(*c), Identity());
    EXPECT_TRUE(*c == LCurveSettings());
  }
}

// The stored points replace the identity's, and loading recomputes the table without a further
// call. Entry 128 is drawn by both segments that meet there, and the average of 200 and 200 keeps
// it exact.
TEST(CurveSettings, SplineThroughTheControlPoints) {
  LEffectCurves curves;
  EXPECT_TRUE(curves.LoadFromString("rgbcount=3&rgbx0=0&rgby0=0&rgbx1=128&rgby1=200&rgbx2=255&rgby2=255"));
  EXPECT_EQ(Points(curves.master), (std::vector<std::pair<int, int>>{{0, 0}, {128, 200}, {255, 255}}));
  std::vector<int> table = Table(curves.master);
  EXPECT_EQ(table[0], 0);
  EXPECT_EQ(table[128], 200);
  EXPECT_EQ(table[255], 255);
  EXPECT_TRUE(Rises(table));
  EXPECT_GT(table[64], 64);  // bent up, not the straight line
  EXPECT_EQ(Table(curves.red), Identity());

  // Flat outside the end points, clamped into 0..255.
  LCurveSettings inner;
  // Entries below 40 take the first level, 10, and those from 200 on take the last, 250.
  inner.SetPoints({{40, 10}, {200, 250}});
  inner.UpdateCurveValues();
  table = Table(inner);
  EXPECT_EQ(table[0], 10);
  EXPECT_EQ(table[39], 10);
  EXPECT_EQ(table[200], 250);
  EXPECT_EQ(table[255], 250);
  // The first sample is averaged with what the table held there (40).
  EXPECT_EQ(table[40], 25);
  // Starts at 41 because the averaged 25 at entry 40 lies above the next entry, about 11.5 on this
  // line of slope 1.5.
  EXPECT_TRUE(Rises(std::vector<int>(table.begin() + 41, table.end())));

  // Points at one x, or on one spot, make no division by zero.
  LCurveSettings doubled;
  // AddPoint keeps the identity's ends, so there are five points. From (100, 50) to (100, 150) the
  // x distance is 0 and a single sample is drawn; between the two equal points the knots coincide
  // as well, and Blend returns its first point.
  doubled.AddPoint(100, 50);
  doubled.AddPoint(100, 150);
  doubled.AddPoint(100, 150);
  EXPECT_EQ(Points(doubled), (std::vector<std::pair<int, int>>{{0, 0}, {100, 50}, {100, 150}, {100, 150}, {255, 255}}));
  doubled.UpdateCurveValues();
  EXPECT_EQ(Table(doubled)[255], 255);
}

TEST(CurveSettings, EqualityAndCopies) {
  LCurveSettings a;
  LCurveSettings b;
  a.AddPoint(60, 90);
  b.AddPoint(60, 90);
  a.UpdateCurveValues();  // b's table stays the identity
  EXPECT_TRUE(a == b);
  EXPECT_NE(Table(a), Table(b));
  // The third points now differ, x being 255 in a and 70 in b.
  b.AddPoint(70, 90);
  EXPECT_FALSE(a == b);

  LCurveSettings c(a);
  EXPECT_TRUE(c == a);
  // Copying and assignment carry the table along with the points, so a copy needs no
  // recomputation.
  EXPECT_EQ(Table(c), Table(a));
  b = a;
  EXPECT_EQ(Table(b), Table(a));
  EXPECT_EQ(Points(b), Points(a));
}

TEST(CurveSettings, StoredCurvesLoadAsTheyWereSaved) {
  // End points moved in the editor stay moved (adding stored points to the
  // identity's ends would bring (0, 0) and (255, 255) back).
  LEffectCurves curves;
  // SetPoints replaces the ends, while AddPoint on red keeps them, so both kinds of curve go
  // through saving and loading.
  curves.blue.SetPoints({{0, 40}, {255, 200}});
  curves.blue.UpdateCurveValues();
  curves.red.AddPoint(30, 80);
  curves.red.UpdateCurveValues();
  std::string saved = Text(curves);
  LEffectCurves loaded;
  EXPECT_TRUE(loaded.LoadFromString(saved.c_str()));
  EXPECT_EQ(Text(loaded), saved);
  EXPECT_EQ(Points(loaded.blue), (std::vector<std::pair<int, int>>{{0, 40}, {255, 200}}));
  EXPECT_EQ(Table(loaded.blue)[255], 200);
  EXPECT_EQ(Table(loaded.red), Table(curves.red));

  // A lone stored point joins the identity's ends; out-of-range levels are held to 0..255.
  EXPECT_TRUE(loaded.LoadFromString("greencount=1&greenx0=100&greeny0=20"));
  EXPECT_EQ(Points(loaded.green), (std::vector<std::pair<int, int>>{{0, 0}, {100, 20}, {255, 255}}));
  // Blue was loaded with other points before; a string that does not name a curve puts it back to
  // the identity.
  EXPECT_EQ(Points(loaded.blue), (std::vector<std::pair<int, int>>{{0, 0}, {255, 255}}));
  // The levels -5 and 900 are held to 0 and 255 and the curve is still set, but the load reports
  // false.
  EXPECT_FALSE(loaded.LoadFromString("rgbcount=2&rgbx0=-5&rgby0=0&rgbx1=900&rgby1=255"));
  EXPECT_EQ(Points(loaded.master), (std::vector<std::pair<int, int>>{{0, 0}, {255, 255}}));
  EXPECT_FALSE(loaded.LoadFromString("redcount=99999&redx0=5"));

  // Curves are not keyframed.
  EXPECT_TRUE(curves.IsEnabled());
  EXPECT_FALSE(curves.IsAnimated());
  curves.SplitAnimationAtPosition(0.5, true);
  // Nothing has changed curves since saved was taken, so any difference would come from the split.
  EXPECT_EQ(Text(curves), saved);
}

}  // namespace

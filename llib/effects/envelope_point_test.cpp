// The level scale of fade and envelope points and the points made from keyframes.
#include "llib/effects/envelope_point.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "llib/effects/sound_clip_fade_point.h"

namespace {

TEST(EnvelopePoints, LevelScale) {
  struct Case {
    double level;
    int envelopeDB, fadeDB;
  } cases[] = {
      {-0.5, -24, -24}, {1, 12, 12}, {-1, -127, -127}, {0, 0, 0}, {20, 127, 127}, {-3, -127, -127},
      // Only the fade point takes a level next to -1 as silence.
      {-1 + 0x1p-53, -48, -127},
      // Amplify 200 %, 50 %, 0 % at scale 0.01 and offset -1.
      {0.01 * 200 - 1, 12, 12}, {0.01 * 50 - 1, -24, -24}, {0.01 * 0 - 1, -127, -127}};
  for (const Case& c : cases) {
    EXPECT_EQ(LEnvelopePointVol(c.level, LSoundTime()).GetDB().GetDB(), c.envelopeDB) << c.level;
    EXPECT_EQ(LSoundClipFadePoint(LSoundTime(), c.level, 1).GetDB().GetDB(), c.fadeDB) << c.level;
  }
}

TEST(EnvelopePoints, PanLowersOneSide) {
  struct Case {
    double pan;  // the effect's value, at scale -0.01
    int left, right;
  } cases[] = {{-50, 0, -24}, {100, -127, 0}, {-100, 0, -127}, {0, 0, 0}, {25, -12, 0}};
  for (const Case& c : cases) {
    LDBMultiChannel<LdB<signed char>> levels = LEnvelopePointPan(-0.01 * c.pan, LSoundTime()).GetPanDB();
    ASSERT_EQ(levels.GetChannelCount(), 2);
    EXPECT_EQ(levels[0].GetDB(), c.left) << c.pan;
    EXPECT_EQ(levels[1].GetDB(), c.right) << c.pan;
  }
}

using Points = std::vector<std::pair<int64_t, double>>;

Points Make(const LAnimation<double>& animation, int length, double scale, double offset, int start) {
  LList<LEnvelopePointVol> list;
  list.AddBottom(new LEnvelopePointVol(5, LSoundTime(77)));  // replaced
  AnimationKeysToEnvelopePoints(list, animation, length, scale, offset, start);
  Points points;
  for (const LEnvelopePointVol& p : list) points.emplace_back(p.position.GetTime(), p.value);
  return points;
}

TEST(EnvelopePoints, FromKeyframes) {
  LAnimation<double> rise;
  rise.AddKey(0, 0);
  rise.AddKey(1, 100);
  EXPECT_EQ(Make(rise, 10000, 0.01, -1, 2000), (Points{{2000, -1}, {2001, -1}, {12000, 0}}));

  // Keys that land on one millisecond are pushed 1 ms apart; the ends get points of
  // their own.
  LAnimation<double> close;
  close.AddKey(0.5, 10);
  close.AddKey(0.50001, 20);
  Points points = Make(close, 1000, 1, 0, 0);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[2], (std::pair<int64_t, double>{500, 10}));
  EXPECT_EQ(points[3], (std::pair<int64_t, double>{501, 20}));
  EXPECT_EQ(points[4], (std::pair<int64_t, double>{999, 20}));

  EXPECT_EQ(Make(LAnimation<double>(50), 10000, 0.01, -1, 2000), (Points{{0, -0.5}, {11999, -0.5}}));
}

}  // namespace

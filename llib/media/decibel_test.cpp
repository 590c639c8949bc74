/*
 * Checks the conversions between decibels and gains against fixed numbers and against the formula
 * itself. The gain tables come first, since whole levels look their gains up in them and
 * fractional levels interpolate between their entries; then come rounding, clamping, texts and the
 * multi-channel meter. Many cases sit on the edges: silence, the largest gain, and input that is
 * negative or no number.
 */
#include "llib/media/decibel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "llib/media/db_multi_channel.h"

namespace {

using DB = LdB<signed char>;
using DBF = LdB<float>;

TEST(Decibel, TablesFollowThePowersOfTen) {
  const LdBTablesClass& t = DB::GetTable();
  // Both kinds of level must share one table object, not two equal ones.
  EXPECT_EQ(&t, &DBF::GetTable());
  struct Case {
    int db;
    int32_t amplitude;
    int32_t power;
  } cases[] = {
      {-128, 0, 0},          {-127, 0, 0},          {-126, 8, 0},                 {-6, 8408526, 4214246},
      {0, 16777216, 16777216}, {6, 33474947, 66791300}, {20, 167772160, 1677721600}, {40, 1677721600, 2147483647},
      {127, 2147483647, 2147483647},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(t.GetAmplitude(c.db), c.amplitude) << c.db;
    EXPECT_EQ(t.GetPower(c.db), c.power) << c.db;
  }
  // Every entry from -126 up is the rounded power of ten, capped.
  for (int db = -126; db <= 127; ++db) {
    double expected = std::min(2147483647.0, std::trunc(std::pow(10.0, db / 20.0) * 16777216.0 + 0.5));
    EXPECT_EQ(t.GetAmplitude(db), static_cast<int32_t>(expected)) << db;
  }
  // Levels outside the table take its first or last entry.
  EXPECT_EQ(t.GetAmplitude(-1000), 0);
  EXPECT_EQ(t.GetAmplitude(1000), 2147483647);
}

TEST(Decibel, FirstUseFromManyThreadsBuildsOneTable) {
  // Under ThreadSanitizer a second build of the table would show as a race.
  std::vector<std::thread> threads;
  // Each thread writes only its own element, so the vector needs no lock.
  std::vector<const LdBTablesClass*> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&seen, i] { seen[i] = &DB::GetTable(); });
  for (auto& t : threads) t.join();
  for (const LdBTablesClass* p : seen) EXPECT_EQ(p, seen[0]);
}

TEST(Decibel, WholeLevelsAndGains) {
  EXPECT_EQ(DB(0).GetLin(), 16777216);
  EXPECT_EQ(DB(-127).GetLin(), 0);
  EXPECT_EQ(DB(-128).GetLin(), 0);
  EXPECT_DOUBLE_EQ(DB(20).GetLinFloat(), 10.0);

  struct Lin {
    int32_t gain;
    // A gain of 1 is about -144 dB and is held at -127; the largest gain is 128 times unity, about
    // 42.1 dB. Just below unity the result is a little under -0.5 before the fraction is cut,
    // which gives 0.
    int db;
  } lins[] = {{0, -127}, {-5, -127}, {1, -127}, {1 << 24, 0}, {(1 << 24) + 1, 0}, {(1 << 24) - 1, -0},
              {1 << 23, -6}, {1 << 25, 6}, {2147483647, 42}, {8408964, -6}, {5954650, -9}};
  for (const Lin& c : lins) {
    // Starts at a level no case expects, so a setter that did nothing would be noticed.
    DB level(99);
    level.SetLin(c.gain);
    EXPECT_EQ(level.GetDB(), c.db) << c.gain;
  }

  struct Factor {
    double factor;
    // 0.94 is about -0.54 dB and rounds to -1, 1.06 is about 0.51 and rounds to 1, and 0.97 is
    // about -0.26 and gives 0.
    int db;
  } factors[] = {{0.0, -127}, {-1.0, -127}, {NAN, -127}, {0.5, -6}, {2.0, 6}, {1.0, 0},
                 {1e-10, -127}, {1e10, 127}, {0.94, -1}, {1.06, 1}, {0.97, 0}};
  for (const Factor& c : factors) {
    DB level(99);
    level.SetLinFloat(c.factor);
    EXPECT_EQ(level.GetDB(), c.db) << c.factor;
  }
}

TEST(Decibel, SumsAndTextsStayInRange) {
  EXPECT_EQ((DB(100) + DB(100)).GetDB(), 127);
  // Sums and differences stop at -127, while the constructor lets -128 through, as the last check
  // of this group shows.
  EXPECT_EQ((DB(-100) - DB(100)).GetDB(), -127);
  EXPECT_EQ((DB(-6) + DB(3)).GetDB(), -3);
  DB sum(120);
  sum += DB(20);
  EXPECT_EQ(sum.GetDB(), 127);
  EXPECT_EQ(DB(300).GetDB(), 127);
  EXPECT_EQ(DB(-300).GetDB(), -128);

  char text[260];
  EXPECT_STREQ(DB(-128).GetText(text), "--dB");
  EXPECT_STREQ(DB(-6).GetText(text), "-6dB");
  EXPECT_STREQ(DB(127).GetText(text), "127dB");
}

TEST(Decibel, FractionalLevelsInterpolateTheTable) {
  const LdBTablesClass& t = DBF::GetTable();
  int32_t low = t.GetAmplitude(-7), high = t.GetAmplitude(-6);
  // -6.5 lies halfway between the entries for -7 and -6, so half their difference is added to the
  // lower one.
  EXPECT_EQ(DBF(-6.5f).GetLin(), low + (high - low) / 2);
  EXPECT_EQ(DBF(-6.0f).GetLin(), high);
  EXPECT_EQ(DBF(0.25f).GetLin(), t.GetAmplitude(0) + int32_t(0.25 * (t.GetAmplitude(1) - t.GetAmplitude(0))));
  // Halfway between 0 at -127 and 8 at -126.
  EXPECT_EQ(DBF(-126.5f).GetLin(), 4);
  // Values set from outside the conversions are held to the table.
  EXPECT_EQ(DBF(500.0f).GetLin(), 2147483647);
  EXPECT_EQ(DBF(-500.0f).GetLin(), 0);
  EXPECT_EQ(DBF(NAN).GetLin(), 0);

  DBF level;
  level.SetLinFloat(0.5);
  // The fractional level keeps about -6.02, where the whole one would give -6.
  EXPECT_FLOAT_EQ(level.GetDB(), float(20 * std::log10(0.5)));
  level.SetLinFloat(0);
  EXPECT_EQ(level.GetDB(), -127.0f);
  level.SetLinFloat(1e300);
  EXPECT_EQ(level.GetDB(), 127.0f);
}

TEST(Decibel, MultiChannelLevels) {
  LDBMultiChannel<DB> meter;
  // Before a channel count is set, all three readings are expected to be silent.
  EXPECT_EQ(meter.GetMaxDBFromChannels().GetDB(), -127);
  EXPECT_EQ(meter.GetMinDBFromChannels().GetDB(), -127);
  EXPECT_EQ(meter.GetMonoDB().GetDB(), -127);

  meter.SetChannelCount(3);
  meter[0] = DB(-10);
  meter[1] = DB(-20);
  meter[2] = DB(0);
  EXPECT_EQ(meter.GetMonoDB().GetDB(), -10);
  EXPECT_EQ(meter.GetMaxDBFromChannels().GetDB(), 0);
  EXPECT_EQ(meter.GetMinDBFromChannels().GetDB(), -20);

  // The levels -20 and 0 set above now lie beyond the count; the copy below must not carry them.
  meter.SetChannelCount(1);
  EXPECT_EQ(meter.GetMonoDB().GetDB(), -10);
  EXPECT_EQ(meter.GetMaxDBFromChannels().GetDB(), -10);

  // A copy keeps only the counted levels; what lay beyond does not make copies differ.
  LDBMultiChannel<DB> copy(meter);
  EXPECT_TRUE(copy == meter);
  // 0 dB is what a default level holds; the source's second level was -20.
  EXPECT_EQ(copy[1].GetDB(), 0);
  LDBMultiChannel<DB> other;
  other.SetChannelCount(1);
  other[0] = DB(-10);
  // Set beyond the count of 1, so it must not affect the comparison.
  other[1] = DB(-50);
  EXPECT_TRUE(other == meter);
  other[0] = DB(-11);
  EXPECT_FALSE(other == meter);
  // Assignment has to drop the uncounted -50 just as copy construction does.
  copy = other;
  EXPECT_EQ(copy[1].GetDB(), 0);
}

}  // namespace

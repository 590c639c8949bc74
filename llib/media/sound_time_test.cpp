/*
 * Tables of inputs and expected results for the time class: frame conversions, text forms, parsing
 * and validation, with the values where rounding, sign or saturation changes the answer. A last
 * test sends times through text and back.
 */
#include "llib/media/sound_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// 44099 frames at 44100 are just under a second and must give 999 ms, and -999 when negative,
// which rounding down would make -1000. Rates of 0 and -5 must give 0 without a division. The
// extreme frame counts at a rate of 1 pass the 64-bit range and are clamped to its ends.
TEST(SoundTime, SamplesToTimeTruncatesTowardZero) {
  struct Case {
    int64_t frames;
    int rate;
    int64_t ms;
  } cases[] = {
      {48000, 48000, 1000}, {48000, 0, 0},   {48000, -5, 0},  {-1, 1000, -1}, {1, 44100, 0},
      {44099, 44100, 999},  {-44099, 44100, -999},            {66150, 44100, 1500},
      // Above 2^53 frames a double would lose the last millisecond.
      {(int64_t(1) << 60) + 7, 1000, (int64_t(1) << 60) + 7},
      {std::numeric_limits<int64_t>::max(), 1, std::numeric_limits<int64_t>::max()},
      {std::numeric_limits<int64_t>::min(), 1, std::numeric_limits<int64_t>::min()},
  };
  for (const Case& c : cases) {
    LSoundTime t;
    t.SetSamples(c.frames, c.rate);
    EXPECT_EQ(t.GetTime(), c.ms) << c.frames << " frames at " << c.rate;
  }
}

// 1 ms at 44100 is 44.1 frames and must give 44, or -44 when negative. The largest time at 192000
// has more frames than 64 bits hold, so it saturates.
TEST(SoundTime, TimeToSamplesTruncatesTowardZero) {
  struct Case {
    int64_t ms;
    int rate;
    int64_t frames;
  } cases[] = {
      {1500, 44100, 66150}, {-1500, 44100, -66150}, {1, 44100, 44},  {-1, 44100, -44},
      {999, 8000, 7992},    {0, 48000, 0},          {1000, 0, 0},
      {std::numeric_limits<int64_t>::max(), 192000, std::numeric_limits<int64_t>::max()},
  };
  for (const Case& c : cases) EXPECT_EQ(LSoundTime(c.ms).GetSamples(c.rate), c.frames) << c.ms << " ms at " << c.rate;
}

// Pairs such as 1949 and 1950, or 1994 and 1995, lie on either side of a rounding step, and the
// upper one has to carry into the seconds. The most negative time has a magnitude that does not
// fit in a signed 64-bit integer, yet it must print in full.
TEST(SoundTime, TextForms) {
  using Form = char* (LSoundTime::*)(char*) const;
  struct Case {
    Form form;
    int64_t ms;
    const char* text;
  } cases[] = {
      {&LSoundTime::_GetTextMMSS, 3725000, "02:05"},
      {&LSoundTime::_GetTextMMSS, -65000, "-01:05"},
      {&LSoundTime::_GetTextHMMSS, 3725999, "1:02:05"},
      {&LSoundTime::_GetTextHMMSSF, 1950, "0:00:02.0"},
      {&LSoundTime::_GetTextHMMSSF, 1949, "0:00:01.9"},
      {&LSoundTime::_GetTextHMMSSFF, 1994, "0:00:01.99"},
      {&LSoundTime::_GetTextHMMSSFF, 1995, "0:00:02.00"},
      {&LSoundTime::_GetTextHMMSSFF, -1995, "-0:00:02.00"},
      {&LSoundTime::_GetText, -61001, "-0:01:01.001"},
      {&LSoundTime::_GetText, 3723500, "1:02:03.500"},
      {&LSoundTime::_GetText, 360000000000, "100000:00:00.000"},
      {&LSoundTime::_GetText, std::numeric_limits<int64_t>::min(), "-2562047788015:12:55.808"},
  };
  for (const Case& c : cases) {
    char buffer[260];
    EXPECT_STREQ((LSoundTime(c.ms).*c.form)(buffer), c.text) << c.ms;
  }
  // These must truncate: 1999 ms stays at 1.9, where the rounding form would show 2.0.
  char buffer[260];
  EXPECT_STREQ(LSoundTimeToText1NoRounding(LSoundTime(1999), buffer), "0:00:01.9");
  EXPECT_STREQ(LSoundTimeToText1NoRounding(LSoundTime(-3723999), buffer), "-1:02:03.9");
}

// The parser accepts more than the validity check does: "12a3" reads as 123 seconds because the
// letter is skipped, "1-" is negative, and the empty fields of "::1" count as 0.
TEST(SoundTime, ParsesClockTexts) {
  struct Case {
    const char* text;
    int64_t ms;
  } cases[] = {
      {"1:02:03.5", 3723500}, {"90", 90000},         {"-0:01", -1000},      {"0:00:01:5", 1500},
      {"1:30", 90000},        {"2.25", 2250},        {"0.1234", 123},        {"1.5.5", 1550},
      {"", 0},                {"12a3", 123000},      {"1-", -1000},          {"::1", 3600000 * 0 + 1000},
      // Far too many digits saturate instead of overflowing.
      {"99999999999999999999999999", std::numeric_limits<int64_t>::max()},
      {"-99999999999999999999999999", -std::numeric_limits<int64_t>::max()},
  };
  for (const Case& c : cases) {
    // Starts from a time other than 0, so that a parser that left it untouched would fail on the
    // empty text.
    LSoundTime t(77);
    t.SetText(c.text);
    EXPECT_EQ(t.GetTime(), c.ms) << '"' << c.text << '"';
  }
  LSoundTime t(5);
  t.SetText(nullptr);
  EXPECT_EQ(t.GetTime(), 0);
}

// "1:2:3:4:5" has one colon too many, "1.5:00" has a colon after the point, and "1-00" has its
// minus in the middle, which is refused even where a minus is allowed.
TEST(SoundTime, ValidTexts) {
  struct Case {
    const char* text;
    bool allowMinus;
    bool valid;
  } cases[] = {
      {"", false, true},          {"1:02:03.5", false, true}, {"1:2:3:4", false, true},
      {"1:2:3:4:5", false, false}, {"1.5:00", false, false},  {"1.5.5", false, false},
      {"-1:00", false, false},    {"-1:00", true, true},      {"1-00", true, false},
      {"1 00", true, false},      {"12a", true, false},
  };
  for (const Case& c : cases) EXPECT_EQ(LSoundTime::IsValid(c.text, c.allowMinus), c.valid) << '"' << c.text << '"';
}

// The form with all three decimals loses nothing, so the parser must return the same milliseconds,
// sign included.
TEST(SoundTime, TextsReadBack) {
  for (int64_t ms : {0LL, 1LL, 999LL, 61001LL, 3723500LL, 86399999LL, -61001LL}) {
    char buffer[260];
    LSoundTime back;
    back.SetText(LSoundTime(ms)._GetText(buffer));
    EXPECT_EQ(back.GetTime(), ms) << buffer;
  }
}

}  // namespace

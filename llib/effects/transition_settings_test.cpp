/*
 * Checks the settings records, the conversion of older Zoom texts, and the reader and writer
 * beneath them. Most record checks are round trips: a text is parsed into a record, the record is
 * written out, and the result is compared with the expected text. Separate tests look at the
 * fields themselves, at a locale with a decimal comma, and at the limits of the reader and writer.
 */
#include "llib/effects/transition_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "llib/effects/transition_catalogue.h"
#include "llib/effects/transition_settings_text.h"
#include "testsupport/test_support.h"

namespace {

// The buffer has the 260 bytes GetCustomData needs, and returning it as a string copies the text
// before the buffer goes away.
template <class Settings>
std::string Written(const Settings& settings) {
  char buffer[260];
  settings.GetCustomData(buffer);
  return buffer;
}

// Every instance has the same signature whatever the record type, so one table can hold function
// pointers for different records.
template <class Settings>
std::string Reread(const char* text) {
  return Written(Settings(text));
}

// The written text shows both which values were taken and how they are formatted. Some cases turn
// on where a number ends: in "1.5 2 3 4 5 6" the first integer read takes the 1, the next meets
// the point and fails, and Slide keeps all its defaults. In the Blinds case "1 -1" the unsigned
// read wraps -1 round to 4294967295.
TEST(TransitionSettings, TextsAndTheirFallbacks) {
  struct Case {
    std::string (*reread)(const char*);
    const char* text;
    const char* written;
  } cases[] = {
    // Slide: six integers or all its defaults.
    {Reread<LVideoTransitionSlideProperties>, "", "50 50 100 50 0 0"},
    {Reread<LVideoTransitionSlideProperties>, "0 50 100 50 0 3", "0 50 100 50 0 3"},
    {Reread<LVideoTransitionSlideProperties>, "0 50 100 50 0", "50 50 100 50 0 0"},
    {Reread<LVideoTransitionSlideProperties>, "10 20 30 40 7 2", "10 20 30 40 1 2"},
    {Reread<LVideoTransitionSlideProperties>, "50 100 50 0 0 3 3", "50 100 50 0 0 3"},
    {Reread<LVideoTransitionSlideProperties>, "1.5 2 3 4 5 6", "50 50 100 50 0 0"},
    // Bounce: the slide's values and 3 bounces unless a seventh is there.
    {Reread<LVideoTransitionBounceSettings>, "50 100 50 0 0 3 3", "50 100 50 0 0 3 3"},
    {Reread<LVideoTransitionBounceSettings>, "50 100 50 0 0 0", "50 100 50 0 0 0 3"},
    {Reread<LVideoTransitionBounceSettings>, "50 100 50 0 0 0 5", "50 100 50 0 0 0 5"},
    {Reread<LVideoTransitionBounceSettings>, "", "50 50 100 50 0 0 3"},
    // Zoom: four numbers or all 0.5, two decimals.
    {Reread<LVideoTransitionZoomProperties>, "", "0.50 0.50 0.50 0.50"},
    {Reread<LVideoTransitionZoomProperties>, "0.0 0.0 0.0 0.0", "0.00 0.00 0.00 0.00"},
    {Reread<LVideoTransitionZoomProperties>, "-0.333 1 0.125 -1", "-0.33 1.00 0.12 -1.00"},
    {Reread<LVideoTransitionZoomProperties>, "0.1 0.2 0.3", "0.50 0.50 0.50 0.50"},
    {Reread<LVideoTransitionZoomProperties>, "0.1 nan 0.3 0.4", "0.50 0.50 0.50 0.50"},
    // Written where the user's locale had a comma.
    {Reread<LVideoTransitionZoomProperties>, "0,25 0,50 -0,75 1,00", "0.25 0.50 -0.75 1.00"},
    // Cube Spin: as far as the text goes; the curve is on only for 1.
    {Reread<LVideoTransitionCubeSpinSettings>, "0 1 1", "0.000000 1 1"},
    {Reread<LVideoTransitionCubeSpinSettings>, "3.3 4 0", "3.300000 4 0"},
    {Reread<LVideoTransitionCubeSpinSettings>, "2.5", "2.500000 1 1"},
    {Reread<LVideoTransitionCubeSpinSettings>, "1 2 7", "1.000000 2 0"},
    {Reread<LVideoTransitionCubeSpinSettings>, "x 2 0", "0.000000 1 1"},
    // Doors: all three or none, and always side doors once edited.
    {Reread<LVideoTransitionDoorsSettings>, "1 1 0", "1 1 0"},
    {Reread<LVideoTransitionDoorsSettings>, "0 0 1", "1 0 1"},
    {Reread<LVideoTransitionDoorsSettings>, "0 0", "1 1 0"},
    {Reread<LVideoTransitionDoorsSettings>, "1 2 2", "1 0 0"},
    // Blinds: both or none.
    {Reread<LVideoTransitionBlindsSettings>, "0 5", "0 5"},
    {Reread<LVideoTransitionBlindsSettings>, "1", "0 5"},
    {Reread<LVideoTransitionBlindsSettings>, "1 12", "1 12"},
    {Reread<LVideoTransitionBlindsSettings>, "1 -1", "1 4294967295"},
    // Tile Flip: as far as the text goes.
    {Reread<LVideoTransitionTileFlipSettings>, "5 5 0 1 1", "5 5 0 1 1"},
    {Reread<LVideoTransitionTileFlipSettings>, "10 20", "10 20 0 1 1"},
    {Reread<LVideoTransitionTileFlipSettings>, "3 4 8 0 2", "3 4 8 0 0"},
    {Reread<LVideoTransitionTileFlipSettings>, "", "5 5 0 1 1"},
  };
  // EXPECT lets the loop go on after a mismatch, and the input text is printed to tell which case
  // it was.
  for (const Case& c : cases) EXPECT_EQ(c.reread(c.text), c.written) << c.text;

  // The default texts of the catalogue read back as themselves, in the
  // number formats of their writers.
  const struct {
    int type;
    std::string (*reread)(const char*);
    const char* written;
  } defaults[] = {
    {34, Reread<LVideoTransitionZoomProperties>, "0.00 0.00 0.00 0.00"},
    {35, Reread<LVideoTransitionSlideProperties>, "0 50 100 50 0 3"},
    {40, Reread<LVideoTransitionCubeSpinSettings>, "0.000000 1 1"},
    {41, Reread<LVideoTransitionBounceSettings>, "50 100 50 0 0 3 3"},
    {42, Reread<LVideoTransitionDoorsSettings>, "1 1 0"},
    {43, Reread<LVideoTransitionBlindsSettings>, "0 5"},
    {44, Reread<LVideoTransitionTileFlipSettings>, "5 5 0 1 1"},
  };
  // Ties the catalogue to the records. For types 34, 35 and 41 the expected text differs from the
  // record's own defaults, so a catalogue text that did not parse would show up here as, for
  // example, 0.50 in place of 0.00.
  for (const auto& d : defaults) EXPECT_EQ(d.reread(LVideoTransitionGetDefaultSettings(d.type)), d.written) << d.type;
}

// A round trip cannot notice two fields swapped in both the constructor and the writer, since the
// text comes out the same. Distinct values checked field by field can.
TEST(TransitionSettings, RecordsHoldTheValuesInTextOrder) {
  LVideoTransitionSlideProperties slide("10 20 30 40 0 1");
  EXPECT_EQ(slide.clipAEndX, 10);
  EXPECT_EQ(slide.clipAEndY, 20);
  EXPECT_EQ(slide.clipBStartX, 30);
  EXPECT_EQ(slide.clipBStartY, 40);
  EXPECT_FALSE(slide.flag);
  EXPECT_EQ(slide.easeMode, 1);

  LVideoTransitionZoomProperties zoom("0.1 0.2 0.3 0.4");
  EXPECT_DOUBLE_EQ(zoom.clipAEndX, 0.1);
  EXPECT_DOUBLE_EQ(zoom.clipBStartY, 0.4);

  LVideoTransitionCubeSpinSettings cube("3.3 2 1");
  // The field is a float, so it is compared with 3.3f; the double 3.3 is a slightly different
  // number.
  EXPECT_FLOAT_EQ(cube.distance, 3.3f);
  EXPECT_EQ(cube.direction, 2);
  EXPECT_TRUE(cube.sineCurve);

  LVideoTransitionTileFlipSettings tiles("7 8 6 0 1");
  EXPECT_EQ(tiles.columns, 7u);
  EXPECT_EQ(tiles.rows, 8u);
  EXPECT_EQ(tiles.order, 6u);
  EXPECT_FALSE(tiles.jitter);
  EXPECT_TRUE(tiles.perspective);
}

// Each result is 1.25 minus the value read: 0.25 gives 1, 0.5 gives 0.75, 1 gives 0.25 and 0 gives
// 1.25. A missing value counts as 0, so even an empty text yields four numbers.
TEST(TransitionSettings, OlderZoomSettingsAreConverted) {
  struct Case {
    const char* text;
    const char* converted;
  } cases[] = {
    {"0.25 0.5 1 0", "1.000000 0.750000 0.250000 1.250000"},
    {"0.25", "1.000000 1.250000 1.250000 1.250000"},
    {"", "1.250000 1.250000 1.250000 1.250000"},
  };
  for (const Case& c : cases) {
    char buffer[260];
    LVideoTransitionConvertOldZoomSettings(c.text, buffer);
    EXPECT_STREQ(buffer, c.converted) << c.text;
  }
}

TEST(TransitionSettings, TextsIgnoreTheLocale) {
  qmtest::CommaDecimalLocale comma;
  // ASSERT ends the test here, because without a decimal comma in force the checks below would
  // prove nothing.
  ASSERT_TRUE(comma.IsActive());
  EXPECT_EQ(Reread<LVideoTransitionZoomProperties>("0.25 -0.5 0.75 1"), "0.25 -0.50 0.75 1.00");
  EXPECT_EQ(Reread<LVideoTransitionCubeSpinSettings>("3.2 1 1"), "3.200000 1 1");
}

TEST(TransitionSettingsText, ReaderStopsAtTheFirstMissingValue) {
  // Covers leading blanks and a number that ends without a blank: -7 is read although "x" follows
  // it directly.
  LTransitionSettingsReader reader("  12 -7x 3");
  int a = 0, b = 0, c = 99;
  EXPECT_TRUE(reader.ReadInt(a));
  EXPECT_TRUE(reader.ReadInt(b));
  EXPECT_FALSE(reader.ReadInt(c));  // "x" is no number, and nothing after it counts
  // Asks again to show that the stop is remembered; c keeps its 99 because a failed read stores
  // nothing.
  EXPECT_FALSE(reader.ReadInt(c));
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, -7);
  EXPECT_EQ(c, 99);
  EXPECT_EQ(reader.GetCount(), 2);

  // Numbers out of range are clamped, not refused, and all their digits are consumed, so the next
  // read starts at the next number.
  LTransitionSettingsReader big("99999999999 -99999999999 99999999999");
  int most = 0, least = 0;
  uint32_t unsignedMost = 0;
  EXPECT_TRUE(big.ReadInt(most));
  EXPECT_TRUE(big.ReadInt(least));
  EXPECT_TRUE(big.ReadUnsigned(unsignedMost));
  EXPECT_EQ(most, 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, so its negative is no plain
  // int literal.
  EXPECT_EQ(least, -2147483647 - 1);
  EXPECT_EQ(unsignedMost, 4294967295u);

  double d = 0;
  // A leading plus and an exponent are accepted; "inf" is refused because only finite values
  // count.
  LTransitionSettingsReader exponent("+1e2 inf");
  EXPECT_TRUE(exponent.ReadDouble(d));
  EXPECT_DOUBLE_EQ(d, 100);
  EXPECT_FALSE(exponent.ReadDouble(d));
  // The settings constructors create their reader before any test for null, so a null text must
  // simply have no values.
  LTransitionSettingsReader none(nullptr);
  EXPECT_FALSE(none.ReadDouble(d));

  // A long text is cut at 259 bytes.
  char buffer[260];
  LTransitionSettingsWriter writer(buffer);
  // Each number has seven digits and a blank before all but the first. 32 of them take 255 bytes,
  // so the 33rd is cut to a blank and "100", which makes 259 and leaves the last byte for the
  // terminator.
  for (int i = 0; i < 100; ++i) writer.Int(1000000 + i);
  EXPECT_EQ(std::string(buffer).size(), 259u);
}

}  // namespace

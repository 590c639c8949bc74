/*
 * Checks effect chains from the outside: most tests load a chain from its URL-encoded text, then
 * compare the saved text, the item types, the fade points or the load report with what is
 * expected. The small helpers below turn a chain into plain strings and vectors, so that a failed
 * comparison prints readable values. Later tests send the same text through Python's query parser
 * and through files on disk. The file tests share a fixture with a temporary folder and rely on
 * the text form already being exact, since they compare whole files with it.
 */
#include "llib/effects/effect_chain.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "llib/effects/effect_catalogue.h"
#include "llib/effects/one_parameter_effect_records.h"
#include "llib/effects/sound_effect_records.h"
#include "testsupport/test_support.h"

namespace {

// Written in the saver's own field order and number format, so it can be compared byte for byte
// with a save. The item's text is encoded once more inside the chain's: data0 decodes to
// "value=100.000000&keys=0".
constexpr char kSepiaChain[] =
  "size=1&type0=2&preset0=Default%20Preset&data0=value%3D100.000000%26keys%3D0&fadepoints=0"
  "&speedchange=100&audiopitchchange=0&voll=0&volr=0&mute=0";

// With withSpeed false, the speedchange and audiopitchchange fields are left out of the text;
// tests that are not about speed use this to keep their expected strings short.
std::string Text(const LEffectChain& chain, bool onlyEnabled = false, bool withSpeed = true) {
  LStringLongTemplate<char> text;
  chain.SaveToString(text, onlyEnabled, withSpeed);
  return text.GetString();
}

// The chain is returned by value, so a pointer taken from an unnamed result dies at the end of the
// full expression. Tests that use an item or fade point further on keep the chain in a variable
// first.
LEffectChain Loaded(const char* text, bool* unsupported = nullptr, LEffectChainLoadReport* report = nullptr) {
  LEffectChain chain;
  chain.LoadFromString(text, unsupported, report);
  return chain;
}

// Lists the items in chain order, including parameter items of type 0, which GetSize does not
// count.
std::vector<int> Types(const LEffectChain& chain) {
  std::vector<int> types;
  for (const LEffectItem& item : chain.effects) types.push_back(item.GetType());
  return types;
}

std::vector<long long> Positions(const LEffectChain& chain) {
  std::vector<long long> positions;
  for (const LSoundClipFadePoint& point : chain.fadePoints) positions.push_back(point.position.GetTime());
  return positions;
}

TEST(EffectChain, NewAndEmptyChains) {
  LEffectChain chain;
  EXPECT_EQ(Text(chain), "size=0&fadepoints=0&speedchange=100&audiopitchchange=0&voll=0&volr=0&mute=0");
  EXPECT_EQ(Text(chain, false, false), "size=0&fadepoints=0&voll=0&volr=0&mute=0");

  // Gives the members checked below a value other than the default, so that loading the empty text
  // has something to reset: a load replaces the chain's state and does not add to it.
  chain.AddEffectItem(LEffectCreate(2));
  chain.fadePoints.AddTop(new LSoundClipFadePoint(LSoundTime(10), 0.5, 1));
  chain.speed = -2;
  chain.audioPitchChange = true;
  chain.SetMute(true);
  chain.SetVolume(LdB<float>(3), LdB<float>(-3));
  chain.LoadFromString("");
  EXPECT_TRUE(chain.effects.IsEmpty());
  EXPECT_TRUE(chain.fadePoints.IsEmpty());
  EXPECT_EQ(chain.speed, 1);
  EXPECT_FALSE(chain.audioPitchChange);
  EXPECT_FALSE(chain.IsMute());
  EXPECT_EQ(chain.GetVolumeLeft().GetDB(), 0);
  EXPECT_EQ(chain.GetVolumeRight().GetDB(), 0);
}

TEST(EffectChain, TextsLoadAndSaveBack) {
  struct Case {
    const char* text;
    std::vector<int> types;
    // Not set for every type that fails to load: 99, 1010 and 51 set it, while 12, 500, 1000 and
    // -4 are left out with the flag still false.
    bool unsupported;
    const char* saved;  // null: the text itself
  } cases[] = {
    {kSepiaChain, {2}, false, nullptr},
    {"size=2&type0=99&type1=2&data1=value%3D50.000000%26keys%3D0", {2}, true,
     "size=1&type0=2&preset0=&data0=value%3D50.000000%26keys%3D0&fadepoints=0&speedchange=100"
     "&audiopitchchange=0&voll=0&volr=0&mute=0"},
    {"size=1&type0=12", {}, false, "size=0&fadepoints=0&speedchange=100&audiopitchchange=0&voll=0&volr=0&mute=0"},
    {"size=3&type0=500&type1=1000&type2=-4&hclip=12", {}, false,
     "size=0&fadepoints=0&speedchange=100&audiopitchchange=0&voll=0&volr=0&mute=0"},
    {"size=2&type0=1010&type1=51", {}, true,
     "size=0&fadepoints=0&speedchange=100&audiopitchchange=0&voll=0&volr=0&mute=0"},
    // Sound effects with their nested parameter texts, a switch, keys.
    {"size=3&type0=1001&preset0=Fade%20In&data0=amplify%3Dvalue%253D1.000000%2526keys%253D2%2526position0"
     "%253D0.000000%2526value0%253D1.000000%2526position1%253D1.000000%2526value1%253D100.000000"
     "&type1=3&preset1=Default%20Preset&data1=value%3D0%26keys%3D1%26position0%3D0.500000%26value0%3D1"
     "&type2=1009&preset2=Center&data2=value%3D-50.000000%26keys%3D0&fadepoints=2&pos0=100&volume0=-1.000000"
     "&fadetype0=1&pos1=2500&volume1=0.250000&fadetype1=3&speedchange=-250&audiopitchchange=1&voll=-6000"
     "&volr=12000&mute=1",
     {1001, 3, 1009}, false, nullptr},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so a load that leaves the flag unwritten
    // fails the check.
    bool unsupported = !c.unsupported;
    LEffectChain chain = Loaded(c.text, &unsupported);
    EXPECT_EQ(Types(chain), c.types) << c.text;
    EXPECT_EQ(unsupported, c.unsupported) << c.text;
    EXPECT_EQ(Text(chain), c.saved ? c.saved : c.text);
  }

  // Type 99 is skipped, so the entry numbered 1 in the text becomes the first item. It must still
  // take its own data1, not data0, and its missing preset1 reads as an empty name.
  LEffectChain sepia = Loaded("size=2&type0=99&type1=2&data1=value%3D50.000000%26keys%3D0");
  const auto& item = static_cast<const LEffectSepia&>(*sepia.effects.GetFirst());
  EXPECT_DOUBLE_EQ(item.GetConstant(), 50);
  EXPECT_STREQ(item.GetPresetName(), "");
}

TEST(EffectChain, OlderZoomTextsBecomeZoomEffects) {
  // The zoom field inside data0 picks the type: zoom=1 turns 17 into 46, and zoom=0 leaves it at
  // 17.
  EXPECT_EQ(Types(Loaded("size=1&type0=17&data0=zoom%3D1")), std::vector<int>{46});
  EXPECT_EQ(Types(Loaded("size=1&type0=17&data0=zoom%3D0")), std::vector<int>{17});
}

TEST(EffectChain, SpeedVolumesAndMute) {
  // Volumes are stored in thousandths of a dB and load as whole dB, rounded: -3600 is -3.6 and
  // becomes -4, 2500 is 2.5 and becomes 3.
  LEffectChain volumes = Loaded("voll=-3600&volr=2500");
  EXPECT_FLOAT_EQ(volumes.GetVolumeLeft().GetDB(), -4);
  EXPECT_FLOAT_EQ(volumes.GetVolumeRight().GetDB(), 3);
  EXPECT_FLOAT_EQ(volumes.GetVolume().GetDB(), 3);
  // 200000 stands for 200 dB, which is held at the limit of 127; the negative side stops at -127
  // in the same way.
  EXPECT_FLOAT_EQ(Loaded("volr=200000&voll=-200000").GetVolumeRight().GetDB(), 127);
  EXPECT_FLOAT_EQ(Loaded("volr=200000&voll=-200000").GetVolumeLeft().GetDB(), -127);
  EXPECT_TRUE(Loaded("mute=1").IsMute());
  EXPECT_TRUE(Loaded("audiopitchchange=1").audioPitchChange);

  // Fractions of a dB are written in thousandths, cut toward zero.
  LEffectChain fractional;
  // Volumes set in code keep their fraction, unlike loaded ones: -2.5 is written as -2500, and
  // 0.0125 gives 12.5 thousandths, written as 12.
  fractional.SetVolume(LdB<float>(-2.5f), LdB<float>(0.0125f));
  EXPECT_EQ(Text(fractional, false, false), "size=0&fadepoints=0&voll=-2500&volr=12&mute=0");

  // At speed -0.5, position 1000 of 4000 lies 3000 from the end, and 3000 / 0.5 is 6000. With the
  // last argument true the direction is ignored: 1000 / 0.5 is 2000. Unmapping takes the same
  // steps backwards.
  LEffectChain reversed = Loaded("speedchange=-50");
  EXPECT_DOUBLE_EQ(reversed.speed, -0.5);
  EXPECT_EQ(reversed.MapPosition(1000, 4000, false), 6000);
  EXPECT_EQ(reversed.MapPosition(1000, 4000, true), 2000);
  EXPECT_EQ(reversed.UnmapPosition(6000, 4000, false), 1000);
  EXPECT_EQ(reversed.UnmapPosition(2000, 4000, true), 1000);

  LEffectChain third;
  // The text holds hundredths, so a finer speed does not survive a round trip: 0.333 is written as
  // 33 and comes back as 0.33.
  third.speed = 0.333;
  EXPECT_EQ(Text(third), "size=0&fadepoints=0&speedchange=33&audiopitchchange=0&voll=0&volr=0&mute=0");
  EXPECT_DOUBLE_EQ(Loaded(Text(third).c_str()).speed, 0.33);
  // Every stored speed writes back as it was read (201 reads as 2.0099999...).
  for (int hundredths = -100000; hundredths <= 100000; hundredths += 37) {
    std::string text = "speedchange=" + std::to_string(hundredths == 0 ? 100 : hundredths);
    std::string saved = Text(Loaded(text.c_str()), false, true);
    // The '&' on both sides makes the whole field match; without the closing one, a saved 2010
    // would pass for 201. Cutting the product toward zero instead of rounding it would write 200
    // for 201.
    EXPECT_NE(saved.find("&" + text + "&"), std::string::npos) << saved;
  }

  // A stored speed of 0 plays at normal speed; nothing divides by it.
  LEffectChain stopped = Loaded("speedchange=0");
  EXPECT_DOUBLE_EQ(stopped.speed, 1);
  // Setting the member directly bypasses the loader's replacement of 0, so the mapping has to
  // handle it as well: position 1000 stays 1000.
  stopped.speed = 0;
  EXPECT_EQ(stopped.MapPosition(1000, 4000, false), 1000);
  // Results beyond int stop at its limits.
  LEffectChain slow = Loaded("speedchange=1");
  // Speed 0.01 stretches the position to 200000000000, far beyond int.
  EXPECT_EQ(slow.MapPosition(2000000000, 2000000000, false), 2147483647);
  LEffectChain fast = Loaded("speedchange=2147483647");
  // The lower limit is written as a subtraction because 2147483648 does not fit in an int, so it
  // cannot be negated as an int literal.
  EXPECT_EQ(fast.UnmapPosition(-2000000000, 0, true), -2147483647 - 1);
  fast.speed = 1e300;
  EXPECT_NE(Text(fast).find("&speedchange=2147483647&"), std::string::npos);
}

TEST(EffectChain, FadePoints) {
  // Loading sorts the points by position, whatever their order in the text. The two at 500 differ
  // in level, which shows which came first, and the points without a fadetype get 0.
  LEffectChain chain = Loaded("fadepoints=3&pos0=500&volume0=0.5&pos1=100&volume1=-1&fadetype1=2&pos2=500&volume2=0.25");
  EXPECT_EQ(Positions(chain), (std::vector<long long>{100, 500, 500}));
  const LSoundClipFadePoint* first = chain.fadePoints.GetFirst();
  EXPECT_EQ(first->fadeType, 2);
  EXPECT_DOUBLE_EQ(first->level, -1);
  EXPECT_DOUBLE_EQ(static_cast<const LSoundClipFadePoint*>(first->next)->level, 0.5);  // equal positions keep order
  EXPECT_EQ(Text(chain, false, false),
            "size=0&fadepoints=3&pos0=100&volume0=-1.000000&fadetype0=2&pos1=500&volume1=0.500000&fadetype1=0"
            "&pos2=500&volume2=0.250000&fadetype2=0&voll=0&volr=0&mute=0");

  // Older texts: two signed 8-bit levels of 127 steps.
  EXPECT_DOUBLE_EQ(Loaded("fadepoints=1&volleft0=127&volright0=-127").fadePoints.GetFirst()->level, 0);
  // 254 as a signed 8-bit value is -2, and the missing right level counts as 0. The level is the
  // mean of the two sides over 127: -2 * 0.5 / 127.
  EXPECT_DOUBLE_EQ(Loaded("fadepoints=1&volleft0=254").fadePoints.GetFirst()->level, -2 * 0.5 / 127);
  // Where the older pair is present it wins over volume0, so the level is 1 and not 0.1.
  EXPECT_DOUBLE_EQ(Loaded("fadepoints=1&volleft0=127&volright0=127&volume0=0.1").fadePoints.GetFirst()->level, 1);

  // Levels in the single precision they are written with.
  EXPECT_DOUBLE_EQ(Loaded("fadepoints=1&volume0=0.1").fadePoints.GetFirst()->level, double(0.1f));

  // The cases fit a slope of 12 dB per unit above 0 and 48 below, held within 127 either way: -0.5
  // gives -24, -2 gives -96, and 20 would give 240. Exactly -1 is a case of its own and gives
  // -127, not -48. The sum -1 + 1e-17 is too fine for a double and is -1 again.
  struct DbCase {
    double level;
    int db;
  } dbs[] = {{0, 0}, {1, 12}, {-0.5, -24}, {-1, -127}, {-1 + 1e-17, -127}, {20, 127}, {-2, -96}, {-3, -127}};
  for (const DbCase& c : dbs) {
    EXPECT_EQ(LSoundClipFadePoint(LSoundTime(0), c.level, 1).GetDB().GetDB(), c.db) << c.level;
  }
}

TEST(EffectChain, FadeLevelsIgnoreTheLocaleAndAcceptCommas) {
  qmtest::CommaDecimalLocale comma;
  // Without a decimal comma in force the checks below would pass for the wrong reason, so the test
  // stops here.
  ASSERT_TRUE(comma.IsActive());
  LEffectChain chain;
  chain.fadePoints.AddTop(new LSoundClipFadePoint(LSoundTime(40), -0.75, 1));
  EXPECT_EQ(Text(chain, false, false), "size=0&fadepoints=1&pos0=40&volume0=-0.750000&fadetype0=1&voll=0&volr=0&mute=0");
  EXPECT_DOUBLE_EQ(Loaded("fadepoints=1&volume0=-0.750000").fadePoints.GetFirst()->level, -0.75);
  // What earlier versions wrote under such a locale.
  EXPECT_DOUBLE_EQ(Loaded("fadepoints=1&volume0=-0,750000").fadePoints.GetFirst()->level, -0.75);
  // Goes back to the plain locale while the guard is still in scope, to show that the comma is
  // accepted by the reader itself and not through the locale.
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_DOUBLE_EQ(Loaded("fadepoints=1&volume0=0,5").fadePoints.GetFirst()->level, 0.5);
}

TEST(EffectChain, DamagedTextsLoadWhatTheyCan) {
  struct Case {
    const char* text;
    std::vector<int> types;
    size_t fadePoints;
    // The numbers count unsupported, dropped and damaged effects; the flag is for the chain's own
    // fields. Damage inside an item's data counts against that effect and leaves the flag false,
    // as with "keys=-7". In the second case the text has three fields, so both counts are held to
    // 3: three default fade points appear, but one effect, as type1 and type2 are missing.
    LEffectChainLoadReport report;
  } cases[] = {
    {"size=-3&fadepoints=-1", {}, 0, {0, 0, 0, true}},
    // Counts beyond what the text holds: no more entries than it has fields.
    {"size=2000000000&type0=1&fadepoints=99999999999", {1}, 3, {0, 0, 0, true}},
    {"size=abc&type0=1", {}, 0, {0, 0, 0, true}},
    {"size=2&type0=2&data0=value%3Dlots&type1=13", {2}, 0, {0, 1, 1, false}},
    {"size=1&type0=1&data0=value%3D1%26keys%3D-7", {1}, 0, {0, 0, 1, false}},
    {"fadepoints=1&volume0=loud&pos0=x", {}, 1, {0, 0, 0, true}},
    {"fadepoints=1&volume0=nan", {}, 1, {0, 0, 0, true}},
    {"fadepoints=1&volume0=1e999", {}, 1, {0, 0, 0, true}},
    {"size=1&type0=9999&voll=lots", {}, 0, {1, 0, 0, true}},
    {"&&=&size=1&type0=2&%ZZ=x&data0=keys%3D2%26position1%3D.", {2}, 0, {0, 0, 1, false}},
  };
  for (const Case& c : cases) {
    LEffectChainLoadReport report;
    LEffectChain chain = Loaded(c.text, nullptr, &report);
    EXPECT_EQ(Types(chain), c.types) << c.text;
    EXPECT_EQ(chain.fadePoints.GetCount(), c.fadePoints) << c.text;
    EXPECT_EQ(report.unsupportedEffects, c.report.unsupportedEffects) << c.text;
    EXPECT_EQ(report.droppedEffects, c.report.droppedEffects) << c.text;
    EXPECT_EQ(report.damagedEffects, c.report.damagedEffects) << c.text;
    EXPECT_EQ(report.damagedFields, c.report.damagedFields) << c.text;
    // An unreadable level such as "loud", "nan" or "1e999" must come out as 0, and so must the
    // level of a point the text does not describe.
    for (const LSoundClipFadePoint& point : chain.fadePoints) EXPECT_DOUBLE_EQ(point.level, 0) << c.text;
  }
  LEffectChainLoadReport clean;
  Loaded(kSepiaChain, nullptr, &clean);
  EXPECT_TRUE(clean.IsClean());
}

TEST(EffectChain, EditsCopiesAndEquality) {
  LEffectChain chain = Loaded(kSepiaChain);
  chain.AddEffectItem(LEffectCreate(43));  // exposure at 0: not enabled
  chain.AddEffectItem(LEffectCreate(1));
  chain.AddEffectItem(LPtr<LEffectItem>(new LEffectItemT<double>(0, 0, 1, 0, 1)));  // a parameter: never counted
  // The chain now holds four items. The parameter is left out of both counts, and the exposure
  // also drops out when enabled effects alone are counted.
  EXPECT_EQ(chain.GetSize(false), 3);
  EXPECT_EQ(chain.GetSize(true), 2);
  EXPECT_TRUE(chain.IsEnabled());
  EXPECT_FALSE(chain.IsAnimated());
  // Written effects are numbered without gaps: the skipped exposure held index 1, and the effect
  // of type 1 behind it takes that number.
  EXPECT_EQ(Text(chain, true, false),
            "size=2&type0=2&preset0=Default%20Preset&data0=value%3D100.000000%26keys%3D0&type1=1"
            "&preset1=Default%20Preset&data1=value%3D1%26keys%3D0&fadepoints=0&voll=0&volr=0&mute=0");

  LEffectChain copy(chain);
  EXPECT_EQ(Text(copy), Text(chain));
  EXPECT_TRUE(copy == chain);
  // The copy owns items of its own, so the rename further down changes one chain and not the
  // other.
  EXPECT_NE(copy.effects.GetFirst(), chain.effects.GetFirst());
  // Copying a chain onto itself must not clear the items before they are read.
  copy.CopyFrom(copy);
  EXPECT_TRUE(copy == chain);

  copy.effects.GetFirst()->SetPresetName("Custom");
  EXPECT_FALSE(copy == chain);  // presets count

  // The removed item is handed to the caller, who owns it from here on. Three items remain, so
  // index 3 is just past the end; it and -1 give an empty pointer and leave the chain as it is.
  LPtr<LEffectItem> removed = chain.RemoveEffectItemAtIndex(1);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->GetType(), 43);
  EXPECT_FALSE(chain.RemoveEffectItemAtIndex(3));
  EXPECT_FALSE(chain.RemoveEffectItemAtIndex(-1));
  EXPECT_EQ(Types(chain), (std::vector<int>{2, 1, 0}));

  // Speeds of 2 and 2.01 differ by the smallest step the text can store and must still count as
  // different.
  LEffectChain a = Loaded("speedchange=200"), b = Loaded("speedchange=201");
  EXPECT_FALSE(a == b);
}

TEST(EffectChain, NestedTextsDecodeWithPythonsQueryParser) {
  // The parameter inside data0 is encoded twice over, so "%253D" becomes "%3D" and then "=". The
  // preset name carries the characters that would split the text if they were left bare, and two
  // UTF-8 bytes.
  LEffectChain chain = Loaded(
    "size=2&type0=1005&preset0=Big%20%26%20%22loud%22%3D%C3%A9&data0=gain%3Dvalue%253D80.000000%2526keys%253D1"
    "%2526position0%253D0.500000%2526value0%253D20.000000&type1=28&data1=value%3D40.000000%26keys%3D0"
    "&fadepoints=1&pos0=-5&volume0=0.5&speedchange=150");
  std::string ours = Text(chain);
  // parse_qs on the chain, then again on every data field and on every
  // parameter inside it: the fields and their values as we meant them.
  std::vector<std::string> lines = qmtest::PythonLines(
    "import sys, urllib.parse as u\n"
    "def walk(prefix, text, depth):\n"
    "    for name, values in sorted(u.parse_qs(text, keep_blank_values=True).items()):\n"
    "        value = values[-1]\n"
    "        nested = name.startswith('data') if depth == 0 else depth == 1 and '=' in value\n"
    "        if nested:\n"
    "            walk(prefix + name + '/', value, depth + 1)\n"
    "        else:\n"
    "            sys.stdout.buffer.write((prefix + name + '=' + value + '\\n').encode())\n"
    "walk('', sys.stdin.read().strip(), 0)\n",
    ours);
  // Sorted by name at each level, as the script prints them. The time parameter is absent from the
  // loaded text but is saved at its default, and the missing preset of the second effect is saved
  // as an empty field.
  std::vector<std::string> expected = {
    "audiopitchchange=0",
    "data0/gain/keys=1",
    "data0/gain/position0=0.500000",
    "data0/gain/value=80.000000",
    "data0/gain/value0=20.000000",
    "data0/time/keys=0",
    "data0/time/value=100.000000",
    "data1/keys=0",
    "data1/value=40.000000",
    "fadepoints=1",
    "fadetype0=0",
    "mute=0",
    "pos0=-5",
    "preset0=Big & \"loud\"=\xC3\xA9",
    "preset1=",
    "size=2",
    "speedchange=150",
    "type0=1005",
    "type1=28",
    "voll=0",
    "volr=0",
    "volume0=0.500000",
  };
  EXPECT_EQ(lines, expected);
}

class EffectChainFile : public ::testing::Test {
protected:
  // The test framework builds a new fixture for each test, so files written by one are not seen by
  // the next.
  qmtest::TempDir dir;
};

// A chain file cut anywhere in its chain (a copy that stopped, a full disk) is refused as
// damaged, never read as the effects its first fields name at their defaults: cut after
// "type0=2", such a file loaded as Sepia at 0.
TEST_F(EffectChainFile, ACutFileIsRefused) {
  LEffectChain chain = Loaded(kSepiaChain);
  const std::string path = dir.file("cut.vfc");
  ASSERT_TRUE(chain.SaveToFile(path.c_str(), 1));
  const std::string whole = qmtest::ReadFile(path);
  // Offset of the chain's first byte, just after the second line end. For "qumara\r\n1\r\n" that
  // is 11.
  const size_t third = whole.find("\r\n", whole.find("\r\n") + 2) + 2;
  // Starts with one byte of the chain kept and ends with its last byte missing, at "mute=". The
  // cut that loses just the line end is left out, because the chain is then complete and must
  // load.
  for (size_t end = third + 1; end + 2 < whole.size(); ++end) {
    ASSERT_TRUE(qmtest::WriteFile(path, whole.substr(0, end)));
    LEffectChain read = Loaded(kSepiaChain);
    LEffectChainLoadReport report;
    int version = 0;
    EXPECT_FALSE(read.LoadFromFile(path.c_str(), version, &report)) << whole.substr(third, end - third);
    EXPECT_TRUE(report.damagedFields) << end;
  }
  ASSERT_TRUE(qmtest::WriteFile(path, whole.substr(0, whole.size() - 2)));  // only its last line end gone
  LEffectChain read;
  int version = 0;
  EXPECT_TRUE(read.LoadFromFile(path.c_str(), version));
  EXPECT_TRUE(read == chain);
}

TEST_F(EffectChainFile, RoundTripsWithEveryLineEnd) {
  LEffectChain chain = Loaded(kSepiaChain);
  // Values other than the defaults, so a reader that dropped these fields would not compare equal.
  chain.speed = -1;
  chain.SetMute(true);
  std::string path = dir.file("look.vfc");
  ASSERT_TRUE(chain.SaveToFile(path.c_str(), 1));
  std::string saved = qmtest::ReadFile(path);
  EXPECT_EQ(saved, "qumara\r\n1\r\n" + Text(chain) + "\r\n");

  for (const char* end : {"\r\n", "\n", "\r", "\n\r"}) {
    // The version line is read leniently: the blank before the number and the letter after it are
    // ignored, so " 7x" is 7.
    std::string text = "qumara" + std::string(end) + " 7x" + end + Text(chain);
    for (bool lastEnd : {true, false}) {
      ASSERT_TRUE(qmtest::WriteFile(path, lastEnd ? text + end : text));
      LEffectChain read;
      int version = 0;
      // Prints the line end in hex, since the characters themselves would not show in a failure
      // message.
      ASSERT_TRUE(read.LoadFromFile(path.c_str(), version)) << qmtest::Hex(end);
      EXPECT_EQ(version, 7);
      EXPECT_TRUE(read == chain) << qmtest::Hex(end);
    }
  }
}

TEST_F(EffectChainFile, RefusesWhatIsNoChainFile) {
  std::string path = dir.file("a.afc");
  LEffectChain chain = Loaded(kSepiaChain);
  // A value no file here holds, which shows that a missing file leaves the caller's version
  // untouched.
  int version = -1;
  EXPECT_FALSE(chain.LoadFromFile(dir.file("missing.afc").c_str(), version));
  EXPECT_EQ(version, -1);

  // The first line must match exactly: a capital letter is refused here, and a trailing space in
  // the next file.
  ASSERT_TRUE(qmtest::WriteFile(path, std::string("Qumara\r\n1\r\n") + kSepiaChain + "\r\n"));
  EXPECT_FALSE(chain.LoadFromFile(path.c_str(), version));
  ASSERT_TRUE(qmtest::WriteFile(path, "qumara \r\n1\r\nsize=0\r\n"));
  EXPECT_FALSE(chain.LoadFromFile(path.c_str(), version));

  // Two lines: no chain, but the version was read.
  ASSERT_TRUE(qmtest::WriteFile(path, "qumara\r\n3\r\n"));
  EXPECT_FALSE(chain.LoadFromFile(path.c_str(), version));
  EXPECT_EQ(version, 3);
  EXPECT_EQ(Types(chain), std::vector<int>{2});  // the chain is untouched

  // An empty third line is no chain the writer makes: a file cut after its second line.
  ASSERT_TRUE(qmtest::WriteFile(path, "qumara\n99999999999\n\n"));
  LEffectChainLoadReport report;
  EXPECT_FALSE(chain.LoadFromFile(path.c_str(), version, &report));
  // A version beyond int is held at its limit, and it is handed back although the load fails.
  EXPECT_EQ(version, 2147483647);
  EXPECT_TRUE(report.damagedFields);
  EXPECT_EQ(Types(chain), std::vector<int>{2});

  // A save that cannot be made keeps the old file and says so.
  ASSERT_TRUE(qmtest::WriteFile(path, "old"));
  EXPECT_FALSE(chain.SaveToFile(dir.file("no such folder/a.afc").c_str(), 1));
  // Here the target is the folder itself, which cannot be written as a file.
  EXPECT_FALSE(chain.SaveToFile(dir.path().c_str(), 1));
  EXPECT_EQ(qmtest::ReadFile(path), "old");
}

}  // namespace

/*
 * Exercises the settings store through its public functions: typed values, text limits, batches,
 * key joining, deletion, colours and the file on disk. Most checks write with the current-user
 * calls and read the value back the same way, while the batch and durability tests read the
 * store's file itself to see what has reached the disk. The tests address one user's domain and
 * stay apart by their section and key names, so a new test needs names of its own or must first
 * delete what it expects to be missing.
 */
#include "llib/sys/settings_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "llib/sys/shared_settings_record.h"
#include "llib/sys/user_setting_values.h"
#include "testsupport/test_support.h"

namespace {

// A missing value, an empty one, and texts as a user or another program may leave them.
TEST(UserSettingValues, BooleansAndIntegersReadAsTheStoreAlwaysReadThem) {
  // One stored text with both of its readings, because the two readers judge the same text
  // differently: "false" is true as a boolean and 0 as an integer.
  struct Case {
    const char* text;  // null: no value at all
    bool boolean;      // read with default true
    int integer;       // read with default 77
  };
  // The defaults true and 77 come back for a missing or empty value only. Words mean nothing to
  // the boolean reader, so "false" and "abc" are true. The integer reader takes the leading
  // number, giving 12 for "12abc", and 0 when there is none; a number too large for an int stops
  // at its nearest end.
  const Case cases[] = {
      {nullptr, true, 77}, {"", true, 77},     {"0", false, 0},      {"00", false, 0},
      {"false", true, 0},  {"1", true, 1},     {"12abc", true, 12},  {"-5", true, -5},
      {" 7", true, 7},     {"abc", true, 0},   {"99999999999", true, INT_MAX}, {"-99999999999", true, INT_MIN},
  };
  for (const Case& c : cases) {
    // The null case writes nothing, so a value left by the case before it would be read in place
    // of the default.
    LUserSettingDeleteItem("Typed", "Value");
    if (c.text) {
      ASSERT_TRUE(LUserSettingSetString("Typed", "Value", c.text));
    }
    const char* shown = c.text ? c.text : "(missing)";
    EXPECT_EQ(LUserSettingGet<bool>("Typed", "Value", true), c.boolean) << shown;
    EXPECT_EQ(LUserSettingGet<int>("Typed", "Value", 77), c.integer) << shown;
  }
  // Reading the typed values back as text pins the stored form: false is kept as "0", the text
  // that the boolean reader takes as false.
  ASSERT_TRUE(LUserSettingSet<bool>("Typed", "Flag", false));
  char text[260];
  ASSERT_TRUE(LUserSettingGetString("Typed", "Flag", "", text));
  EXPECT_STREQ(text, "0");
  ASSERT_TRUE(LUserSettingSet<int>("Typed", "Number", -42));
  ASSERT_TRUE(LUserSettingGetString("Typed", "Number", "", text));
  EXPECT_STREQ(text, "-42");
}

TEST(UserSettingValues, ClampedIntegersAndLocaleFreeFloats) {
  // With the range 1 to 10, -5 rises to 1 and 50 falls to 10, while both ends and the 5 between
  // them come back unchanged.
  const int stored[] = {-5, 50, 1, 10, 5};
  const int expected[] = {1, 10, 1, 10, 5};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(LUserSettingSet<int>("Clamp", "Value", stored[i]));
    EXPECT_EQ(LUserSettingGetInt("Clamp", "Value", 3, 1, 10), expected[i]) << stored[i];
  }
  // The default is held to the range too: -3 lies below 1, so a missing value reads as 1.
  EXPECT_EQ(LUserSettingGetInt("Clamp", "Missing", -3, 1, 10), 1);

  // Has to stand before the float calls: where the decimal sign is a comma, the C library's own
  // formatting would give "2,250000" and its parsing would stop "1.5" after the 1.
  qmtest::CommaDecimalLocale comma;
  ASSERT_TRUE(LUserSettingSet<float>("Float", "Value", 2.25f));
  char text[260];
  ASSERT_TRUE(LUserSettingGetString("Float", "Value", "", text));
  EXPECT_STREQ(text, "2.250000");
  ASSERT_TRUE(LUserSettingSetString("Float", "Value", "1.5"));
  // 1.5 and 0.25 are exact in binary, so comparing with plain equality is sound here.
  EXPECT_EQ(LUserSettingGet<float>("Float", "Value", 0.f), 1.5f);
  EXPECT_EQ(LUserSettingGet<double>("Float", "Missing", 0.25), 0.25);
}

TEST(UserSettingValues, TextsComeWholeOrNotAtAll) {
  // Room for seven bytes and the terminator: "seven77" just fits, "eight888" is one byte too long.
  char field[8];
  LUserSettingDeleteItem("Texts", "Value");
  EXPECT_FALSE(LUserSettingGetText("Texts", "Value", "dflt", field, sizeof field));
  EXPECT_STREQ(field, "dflt");
  ASSERT_TRUE(LUserSettingSetString("Texts", "Value", "seven77"));
  EXPECT_TRUE(LUserSettingGetText("Texts", "Value", "dflt", field, sizeof field));
  EXPECT_STREQ(field, "seven77");
  ASSERT_TRUE(LUserSettingSetString("Texts", "Value", "eight888"));
  // A text that does not fit is answered like a missing one, with false and the default, so the
  // result alone does not tell the two apart.
  EXPECT_FALSE(LUserSettingGetText("Texts", "Value", "dflt", field, sizeof field)) << "never cut";
  EXPECT_STREQ(field, "dflt");
  // Neither the stored "eight888" nor this 16-byte default fits into 8 bytes, which leaves the
  // empty text.
  EXPECT_FALSE(LUserSettingGetText("Texts", "Value", "default too long", field, sizeof field));
  EXPECT_STREQ(field, "");
  ASSERT_TRUE(LUserSettingSetString("Texts", "Value", ""));
  EXPECT_TRUE(LUserSettingGetText("Texts", "Value", "dflt", field, sizeof field))
      << "an empty text is a text";
  EXPECT_STREQ(field, "");
}

// The file as another process reads it: values reach it only when the outermost batch ends.
TEST(SettingsStore, ABatchWritesItsValuesTogetherWhenTheOutermostEnds) {
  const std::string path = LSettingsGetStoreFilePath();
  // Reads the file afresh at each call, so it sees the disk and not the values in memory. The
  // newlines on both sides make it match a whole line: "Batch/One\t1" is not found in
  // "Batch/One\t10".
  auto inFile = [&](const std::string& line) { return qmtest::ReadFile(path).find("\n" + line + "\n") != std::string::npos; };
  {
    LSettingsWriteBatch outer;
    EXPECT_TRUE(LUserSettingSetString("Batch", "One", "1"));
    {
      // This batch ends before the checks below, which shows that closing an inner batch does not
      // write while the outer one lives.
      LSettingsWriteBatch inner;
      EXPECT_TRUE(LUserSettingSet<int>("Batch", "Two", 2));
    }
    // A field of a new record makes the record's keys first: they wait as well.
    EXPECT_TRUE(LUserSettingsRecord(LUserSettingsRecord("BatchRecords"), "New").SetString("Value", "4"));
    EXPECT_FALSE(inFile("Batch/One\t1"));
    EXPECT_FALSE(inFile("Batch/Two\t2"));
    EXPECT_FALSE(inFile("BatchRecords/New/Value\t4"));
    char text[260];
    // Waiting values are already visible to reads in this process; only the file lags behind.
    ASSERT_TRUE(LUserSettingGetString("Batch", "Two", "", text));
    EXPECT_STREQ(text, "2") << "read back at once";
  }
  // The closing brace above has destroyed the outer batch, and that wrote all three values.
  EXPECT_TRUE(inFile("Batch/One\t1"));
  EXPECT_TRUE(inFile("Batch/Two\t2"));
  EXPECT_TRUE(inFile("BatchRecords/New/Value\t4"));
  EXPECT_TRUE(LUserSettingSetString("Batch", "Three", "3"));
  EXPECT_TRUE(inFile("Batch/Three\t3")) << "outside a batch every write goes to the file";
}

TEST(SettingsStore, KeyPathsWithAndWithoutTheirClosingSlashNameTheSameKey) {
  LSettingsKeyBuffer a, b, c;
  _LSettingGetFullKeyName(a, "Section", "Key");
  _LSettingGetFullKeyName(b, "Section/", "Key");
  _LSettingGetFullKeyName(c, "EffectPresets/12/Fade/", "Value");
  EXPECT_STREQ(a, "Section/Key");
  EXPECT_STREQ(b, "Section/Key");
  EXPECT_STREQ(c, "EffectPresets/12/Fade/Value");
  ASSERT_TRUE(LUserSettingSetString("Paths", "Key", "one"));
  char text[260];
  EXPECT_TRUE(LUserSettingGetString("Paths/", "Key", "", text));
  EXPECT_STREQ(text, "one");
  EXPECT_TRUE(LUserSettingTestExists("Paths/", "Key"));
  EXPECT_TRUE(LUserSettingTestKeyFullPathExists(kLSettingsCurrentUser, "Paths/Key"));
  EXPECT_FALSE(LUserSettingTestExists("Paths", "key")) << "keys keep their case";

  // Full keys stop at 519 bytes, never inside a character.
  std::string section(516, 's');
  // 516 bytes, the '/' and the two bytes of the character make exactly 519, so nothing is cut.
  _LSettingGetFullKeyName(a, section.c_str(), "\xc3\xa9");
  EXPECT_EQ(strlen(a), 519u);
  section += 's';
  // With 517 bytes and the '/' only one byte is left for a two-byte character, so it is dropped
  // whole and the key ends at 518.
  _LSettingGetFullKeyName(a, section.c_str(), "\xc3\xa9");
  EXPECT_EQ(std::string(a), section + "/");
}

TEST(SettingsStore, TextsAreCutOnCharacterBoundariesOrReadWholeAndInvalidTextIsNeverStored) {
  std::string value;
  for (int i = 0; i < 200; ++i) value += "\xc3\xa9";  // 400 bytes
  ASSERT_TRUE(LUserSettingSetString("Texts", "Long", value.c_str()));
  char cut[260];
  EXPECT_TRUE(LUserSettingGetString("Texts", "Long", "", cut));
  // The limit of 259 bytes would split the 130th two-byte character, so the cut falls back to 129
  // characters, 258 bytes.
  EXPECT_EQ(std::string(cut), value.substr(0, 258));
  LStringLongTemplate<char> whole;
  EXPECT_TRUE(LUserSettingGetString("Texts", "Long", "", whole));
  EXPECT_EQ(std::string(whole.GetString()), value);

  EXPECT_FALSE(LUserSettingGetString("Texts", "Missing", "fallback", cut));
  EXPECT_STREQ(cut, "fallback");
  // The byte 0xFF occurs nowhere in UTF-8. The literal is split because "bad" consists of hex
  // digits and would otherwise be read as part of the escape.
  ASSERT_TRUE(LUserSettingSetString("Texts", "Bad", "good\xff" "bad"));
  EXPECT_TRUE(LUserSettingGetString("Texts", "Bad", "", cut));
  EXPECT_STREQ(cut, "good");
  // A bad key fails the write outright, whereas the bad value above was shortened and stored.
  EXPECT_FALSE(LUserSettingSetString("Texts\xfe", "Key", "value")) << "a key that is not UTF-8";

  wchar_t wide[260];
  ASSERT_TRUE(LSettingSetUnicodeString("Texts", "Wide", L"Gr\u00fc\u00dfe \U0001F600"));
  EXPECT_TRUE(LSettingGetUnicodeString("Texts", "Wide", L"", wide));
  EXPECT_EQ(std::wstring(wide), L"Gr\u00fc\u00dfe \U0001F600");
  // The byte form reads what the wide form wrote, so both share one stored UTF-8 text; the last
  // character is a single 32-bit unit there and four bytes here.
  ASSERT_TRUE(LUserSettingGetString("Texts", "Wide", "", cut));
  EXPECT_STREQ(cut, "Gr\xc3\xbc\xc3\x9f" "e \xf0\x9f\x98\x80");
  ASSERT_TRUE(LSettingSetMoniker("Texts", "Moniker", "/home/\xc3\xa9/Movie"));
  EXPECT_TRUE(LSettingGetMoniker("Texts", "Moniker", "", cut));
  EXPECT_STREQ(cut, "/home/\xc3\xa9/Movie");
  EXPECT_FALSE(LSettingGetMoniker("Texts", "NoMoniker", "none", cut));
  EXPECT_STREQ(cut, "none");
}

TEST(SettingsStore, DeletingAnItemTakesItsPasswordTwinAndSectionsGoByCaseInsensitivePrefix) {
  ASSERT_TRUE(LUserSettingSetString("Account", "Token", "plain"));
  ASSERT_TRUE(LUserSettingSetString("Account", "__Token", "secret"));
  ASSERT_TRUE(LUserSettingSetString("Account", "Other", "stays"));
  ASSERT_TRUE(LUserSettingDeleteItem("Account", "Token"));
  EXPECT_FALSE(LUserSettingTestExists("Account", "Token"));
  EXPECT_FALSE(LUserSettingTestExists("Account", "__Token"));
  EXPECT_TRUE(LUserSettingTestExists("Account", "Other"));

  // The empty key makes each full key end in '/', as in "Gone/A/", which is why the checks below
  // look for that spelling. "Gonefishing/x/" shares the letters but not the prefix "gone/", so it
  // has to survive.
  for (const char* key : {"Gone/A", "GONE/b", "gone/c/d", "Gonefishing/x"}) {
    ASSERT_TRUE(LUserSettingSetString(key, "", "1"));
  }
  ASSERT_TRUE(LUserSettingSetString("Rec/12/", "", "12"));
  ASSERT_TRUE(LUserSettingSetString("Rec/12/", "Value", "v"));
  EXPECT_TRUE(LUserSettingDeleteSection("gone"));
  for (const char* key : {"Gone/A/", "GONE/b/", "gone/c/d/"})
    EXPECT_FALSE(LUserSettingTestKeyFullPathExists(kLSettingsCurrentUser, key)) << key;
  EXPECT_TRUE(LUserSettingTestKeyFullPathExists(kLSettingsCurrentUser, "Gonefishing/x/"));
  // A record path keeps its closing '/': its own folder key goes too.
  EXPECT_TRUE(LUserSettingDeleteSection("Rec/12/"));
  EXPECT_FALSE(LUserSettingTestKeyFullPathExists(kLSettingsCurrentUser, "Rec/12/"));
  EXPECT_FALSE(LUserSettingTestKeyFullPathExists(kLSettingsCurrentUser, "Rec/12/Value"));
  EXPECT_TRUE(LUserSettingDeleteSection("NothingHere"));
}

TEST(SettingsStore, ColoursAreThreeChannelSettingsOfTheHighBytes) {
  ASSERT_TRUE(LSettingSetColor("Colours", "Back", LGuiColorRef(255, 128, 1)));
  char text[260];
  // Each channel is a setting of its own, named by the colour's name and the channel, and holds
  // the 0 to 255 value as decimal text.
  ASSERT_TRUE(LUserSettingGetString("Colours", "BackGreen", "", text));
  EXPECT_STREQ(text, "128");
  LGuiColorRef colour;
  LSettingGetColor("Colours", "Back", LGuiColorRef(9, 9, 9), colour);
  // In memory a channel has 16 bits with the stored value in the high byte: 128 becomes 0x8000.
  EXPECT_EQ(colour.red, 0xFF00);
  EXPECT_EQ(colour.green, 0x8000);
  EXPECT_EQ(colour.blue, 0x0100);
  ASSERT_TRUE(LUserSettingDeleteItem("Colours", "BackBlue"));
  // 300 is held to 255 and so reads as 0xFF00, while the deleted blue falls back to the default's
  // 9, read as 0x0900. Each channel is settled separately.
  ASSERT_TRUE(LUserSettingSetString("Colours", "BackRed", "300"));
  LSettingGetColor("Colours", "Back", LGuiColorRef(9, 9, 9), colour);
  EXPECT_EQ(colour.red, 0xFF00) << "out of range goes to the nearest end";
  EXPECT_EQ(colour.blue, 0x0900) << "a missing channel takes the default's";
}

TEST(SettingsStore, EveryWriteIsInTheFileWhenItReturns) {
  ASSERT_TRUE(LUserSettingSetString("Durable", "Key", "written"));
  // No synchronising call stands between the write and this read, so the write itself must have
  // reached the file.
  std::string file = qmtest::ReadFile(LSettingsGetStoreFilePath());
  EXPECT_NE(file.find("\nDurable/Key\twritten\n"), std::string::npos);
  EXPECT_EQ(std::string(LSettingsGetStoreFilePath()), qmtest::TestRoot() + "/config/orvanelabs/com.orvanelabs.qumara");
}

}  // namespace

namespace {

// Settings that cannot be written (here the settings folder's name is taken by a file) are
// said once, naming where and why; the value stays for the rest of the run.
TEST(SettingsStore, AWriteThatFailsIsToldOnce) {
  const std::string folder = std::string(getenv("XDG_CONFIG_HOME")) + "/orvanelabs";
  // A plain file in the folder's place stops any file from being made below it, even for a user
  // whom permission bits would not hold back.
  ASSERT_TRUE(qmtest::WriteFile(folder, "not a folder"));
  std::vector<std::string> told;
  LSettingsSetWriteFailureHandler([&told](const std::string& message) { told.push_back(message); });
  EXPECT_FALSE(LUserSettingSetString("Failing", "First", "1"));
  EXPECT_FALSE(LUserSettingSetString("Failing", "Second", "2"));
  // The handler refers to the local vector, so it must be gone before the test returns.
  LSettingsSetWriteFailureHandler(nullptr);
  ASSERT_EQ(told.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests how the message
  // begins.
  EXPECT_EQ(told[0].rfind("Your settings cannot be saved", 0), 0u) << told[0];
  EXPECT_NE(told[0].find(folder), std::string::npos) << told[0];
  LStringLongTemplate<char> kept;
  // The second value is still readable although its write answered false.
  EXPECT_TRUE(LUserSettingGetString("Failing", "Second", "", kept));
  EXPECT_STREQ(kept.GetString(), "2");
}

}  // namespace

/*
 * Tests LGuiFont together with the font lookup, the installed font list and the lower-casing of
 * names. The fixture pins the fonts first, because the expected names, sizes and substitutes
 * depend on what is installed. Tests that need further faces add them while running: a second
 * foundry's copy of a family, or a renamed copy of a font file. The installed list is a snapshot,
 * so it is built again with CreateList before a test looks for such a face in it.
 */
#include "llib/gui/gui_font.h"

#include <gtest/gtest.h>

#include <QFontDatabase>

#include <cstring>
#include <set>
#include <string>

#include "llib/gen/text_functions.h"
#include "llib/gui/charsets_lower_case.h"
#include "llib/gui/font_attributes.h"
#include "llib/gui/font_lookup.h"
#include "llib/gui/font_test_support.h"
#include "llib/gui/fonts_installed.h"
#include "testsupport/test_support.h"

namespace {

// A failed assertion in SetUp keeps the test body from running, so no test goes on with fonts that
// could not be pinned.
class GuiFontTest : public testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(fonttest::PinFonts()); }
};

// The family name behind a font id. It lets tests compare families where ids may belong to
// different faces.
std::string FamilyOf(uint32_t id) {
  char name[260];
  LGetMacFontName(name, id, kLFontNameFamily);
  return name;
}

TEST_F(GuiFontTest, SizesFollowTheSystemFontRule) {
  struct Case {
    const char* face;
    float size;
    float atsuiSize;  // what the text engine draws at
    float reported;
    bool hasId;
  };
  // Without a usable face the engine size is 0.75 of the given one, 14 * 0.75 = 10.5, and the size
  // read back is 14 again. An unknown name has to behave just like no name, and a known one is
  // found in any letter case.
  const Case cases[] = {
      {nullptr, 14, 10.5f, 14, false},       {"No Such Face", 14, 10.5f, 14, false},
      {"DejaVu Sans", 14, 14, 14, true},     {"dejavu sans", 10.5f, 10.5f, 10.5f, true},
      {"Liberation Sans", 20, 20, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face ? c.face : "(system)");
    LGuiFont font(c.size, false, false, false, c.face);
    ASSERT_TRUE(font.HasStyle());
    EXPECT_FLOAT_EQ(float(font.GetStyle()->size), c.atsuiSize);
    EXPECT_FLOAT_EQ(font.GetSizef(), c.reported);
    EXPECT_EQ(font.GetFontID() != 0, c.hasId);
    EXPECT_EQ(font.GetSize(), int(c.reported));
  }
  // Another unknown name leaves the size alone; a known one keeps the logical size.
  LGuiFont font(14.0f, false, false, false, "No Such Face");
  // Unknown to unknown: 10.5 is read as 14 logical points and stored as 10.5 again, so the factor
  // is not applied twice.
  font.SetName("Another Missing Face");
  EXPECT_FLOAT_EQ(font.GetSizef(), 14);
  EXPECT_STREQ(font.GetFaceName(), "");
  // From the system rule to a named face: the stored size grows from 10.5 to 14 while the logical
  // size stays.
  font.SetName("DejaVu Sans");
  EXPECT_FLOAT_EQ(font.GetSizef(), 14);
  EXPECT_FLOAT_EQ(float(font.GetStyle()->size), 14);
  char name[260];
  EXPECT_TRUE(font.GetName(name, sizeof name, false));
  EXPECT_STREQ(name, "DejaVu Sans");
  // Sizes are 16.16 fixed point, made positive, saturated.
  font.SetSizef(-12.25f);
  EXPECT_FLOAT_EQ(font.GetSizef(), 12.25f);
  font.SetSizef(1e9f);
  // The largest 16.16 value is a fraction below 32768, hence the tolerance.
  EXPECT_NEAR(font.GetSizef(), 32768, 1);
}

// Sets each copied property to something other than its default, so a property left out of the
// copy would show.
TEST_F(GuiFontTest, CopiesTakeTheStyleFlagsAndNameButNotTheOutline) {
  LGuiFont font(12, true, true, true, "DejaVu Sans");
  font.opaqueBackground = true;
  font.outlined = true;
  font.backgroundColor = LGuiColorAlpha(1, 2, 3, 4);
  // Differs from the default of 1.5, which the copy is expected to have.
  font.outlineWidth = 3;
  // The channels come back with the 8-bit value in the high byte: 255 as 0xFF00 and 128 as 0x8000.
  font.SetColor(LGuiColorRef(255, 0, 128));
  LGuiFont copy(font);
  EXPECT_TRUE(copy.IsBold() && copy.IsUnderlined() && copy.IsItalic());
  EXPECT_TRUE(copy.opaqueBackground && copy.outlined);
  EXPECT_EQ(copy.backgroundColor.alpha, 4);
  EXPECT_FLOAT_EQ(copy.outlineWidth, 1.5f);
  EXPECT_EQ(copy.GetFontID(), font.GetFontID());
  EXPECT_EQ(copy.GetColor().red, 0xFF00);
  EXPECT_EQ(copy.GetColor().blue, 0x8000);
  LGuiFont empty;
  EXPECT_FALSE(empty.HasStyle());
  EXPECT_FLOAT_EQ(empty.GetSizef(), 0);
  EXPECT_EQ(empty.GetColor().red, 0);
  // Assigning a font without a style takes the style away from one that had it.
  copy = empty;
  EXPECT_FALSE(copy.HasStyle());
}

TEST_F(GuiFontTest, TheSystemFontIsTheDesktopsFontWhenHelveticaNeueIsMissing) {
  uint32_t id = 0;
  // Helvetica Neue comes first in the lookup, so with it installed the expectations below could
  // not hold and the test stops here.
  ASSERT_FALSE(LGetMacFontID(id, "Helvetica Neue", true))
      << "a Helvetica Neue is installed: the desktop's font is not used";
  char name[260];
  LGuiFont::GetSystemFontName(name);
  EXPECT_STREQ(name, "DejaVu Sans");
  EXPECT_GT(LGuiFont::GetSystemFontID(), 0u);
  EXPECT_EQ(FamilyOf(LGuiFont::GetSystemFontID()), "DejaVu Sans");
  EXPECT_GT(LGuiFont::GetSystemFOND(), 0u);
  EXPECT_GT(LGuiFont::GetSystemFontSize(), 0);

  LGuiFont dialog;
  // The window argument is not used, so null will do.
  dialog.CreateFromDialog(nullptr, 2, true, false);
  // With a system size of 13 this is 15: stored as 11.25 while the font has no name, and as the
  // full 15 once SetName has found the face.
  EXPECT_FLOAT_EQ(dialog.GetSizef(), float(LGuiFont::GetSystemFontSize() + 2));
  EXPECT_STREQ(dialog.GetFaceName(), "DejaVu Sans");
  EXPECT_TRUE(dialog.IsBold());
  LGuiFont system(14);
  // False means the font has no id of its own, although the buffer receives the system font's
  // name.
  EXPECT_FALSE(system.GetName(name, sizeof name, true));
  EXPECT_STREQ(name, "DejaVu Sans");
  // The same call without the fallback has to empty the buffer, which still holds the name from
  // before.
  system.GetName(name, sizeof name, false);
  EXPECT_STREQ(name, "");
}

// Walks the list once to check that families are unique, that no family name starts with a dot and
// that the order is by full name, and picks out one record to examine closely.
TEST_F(GuiFontTest, TheInstalledListHoldsOneRegularRecordPerFamily) {
  LFontsInstalledIterator::CreateList(true);
  std::set<std::string> families;
  // Starts empty so that the first record passes the order check.
  std::string previous;
  const LMacFontListable* liberation = nullptr;
  for (LFontsInstalledIterator it; it.IsValid(); it.Next()) {
    const LMacFontListable& record = *it.Get();
    EXPECT_TRUE(families.insert(record.familyName).second)
        << "two records of " << record.familyName;
    EXPECT_NE(record.familyName[0], '.');
    EXPECT_LE(tstricmp(previous.c_str(), record.fullName), 0) << "not in full-name order";
    previous = record.fullName;
    // The iterator compares names without regard to case, so the lower-case spelling finds the
    // record.
    if (it == "liberation sans") liberation = &record;
  }
  EXPECT_TRUE(families.count("DejaVu Sans"));
  ASSERT_NE(liberation, nullptr);
  EXPECT_STREQ(liberation->familyName, "Liberation Sans");
  EXPECT_STREQ(liberation->fullName, "Liberation Sans");
  EXPECT_STREQ(liberation->postScriptName, "LiberationSans");
  EXPECT_TRUE(liberation->regular);
  EXPECT_TRUE(liberation->duplicate);
  char style[260];
  ASSERT_TRUE(LGetMacFontName(style, liberation->fontId, kLFontNameStyle));
  EXPECT_STREQ(style, "Regular");

  // Found in capitals through the list; the system's look-up itself compares exactly.
  uint32_t id = 0;
  ASSERT_TRUE(LGetMacFontID(id, "LIBERATION SANS", true));
  EXPECT_EQ(id, liberation->fontId);
  EXPECT_FALSE(GetFontIDFromName(id, "LIBERATION SANS", 3));
  // A PostScript name leads to the exact face, here the bold one, while the family name stays the
  // same.
  EXPECT_TRUE(GetFontIDFromName(id, "LiberationSans-Bold", kLFontPlatformAny));
  EXPECT_EQ(FamilyOf(id), "Liberation Sans");
  ASSERT_TRUE(LGetMacFontName(style, id, kLFontNameStyle));
  EXPECT_STREQ(style, "Bold");
}

TEST_F(GuiFontTest, LookUpsFindFamiliesNamesAndTheDesktopsSubstitutes) {
  uint32_t id = 0;
  EXPECT_FALSE(LGetMacFontID(id, "", true));
  EXPECT_FALSE(LGetMacFontID(id, nullptr, false));
  EXPECT_FALSE(LGetMacFontID(id, "No Such Face", true));
  // "Arial" has no face of its own: the desktop draws it in what fontconfig puts in its place
  // (Liberation Sans, with fonts-liberation2), and a name that is kept does not find that.
  ASSERT_TRUE(LGetMacFontID(id, "Arial", true));
  EXPECT_EQ(FamilyOf(id), fonttest::FontconfigFamily("Arial"));
  EXPECT_FALSE(LGetNamedFontID(id, "Arial", true));
  EXPECT_FALSE(LGetNamedFontID(id, "No Such Face", false));
  ASSERT_TRUE(LGetMacFontID(id, "DejaVu Sans Bold", false));
  char name[260];
  ASSERT_TRUE(LGetMacFontName(name, id, kLFontNamePostScript));
  EXPECT_STREQ(name, "DejaVuSans-Bold");
  // Id 0 stands for no font: the call fails and also clears the name left in the buffer by the
  // call before.
  EXPECT_FALSE(LGetMacFontName(name, 0, kLFontNameFamily));
  EXPECT_STREQ(name, "");
  // The id is good, so it is the kind of name, 3, that is refused.
  EXPECT_FALSE(LGetMacFontName(name, id, 3));

  EXPECT_GT(GetATSUIAscentDescent(true, "DejaVu Sans", 20), 15);
  EXPECT_GT(GetATSUIAscentDescent(false, "DejaVu Sans", 20), 3);
  // A missing face is measured with the system font, which is DejaVu Sans under the pinned fonts.
  EXPECT_FLOAT_EQ(GetATSUIAscentDescent(true, "No Such Face", 20),
                  GetATSUIAscentDescent(true, "DejaVu Sans", 20));
  EXPECT_FLOAT_EQ(GetATSUIAscentDescent(true, "DejaVu Sans", 0), 0);
  LFontAttributes attributes;
  std::strcpy(attributes.faceName, "Liberation Sans");
  attributes.size = 40;
  // The attributes' ascent has to agree with the direct measurement for the same face and size.
  EXPECT_FLOAT_EQ(attributes.GetAscent(), GetATSUIAscentDescent(true, "Liberation Sans", 40));
}

// Where fontconfig has a family from two foundries (Ghostscript's Type 1 copies of the URW
// fonts beside their OpenType ones), Qt names it after each ("Nimbus Sans [urw]"): the
// program knows one family under fontconfig's name, and finds it also by a name that still
// carries a foundry, as older versions kept them.
TEST_F(GuiFontTest, AFamilyFromTwoFoundriesIsOneFamilyUnderFontconfigsName) {
  ASSERT_TRUE(fonttest::AddSecondFoundryOfLiberationMono());
  // Makes sure Qt really shows the second foundry's name; otherwise the checks below would pass
  // without testing anything.
  ASSERT_TRUE(QFontDatabase::families().contains("Liberation Mono [QMRA]"));
  LFontsInstalledIterator::CreateList(true);
  int records = 0;
  for (LFontsInstalledIterator it; it.IsValid(); it.Next()) {
    EXPECT_EQ(std::string(it.GetFontName()).find('['), std::string::npos) << it.GetFontName();
    // Adds 1 for each match, so a family listed once per foundry would give 2.
    records += it == "Liberation Mono";
  }
  EXPECT_EQ(records, 1);
  const LMacFontListable* mono = LFindInstalledFont("Liberation Mono");
  ASSERT_NE(mono, nullptr);
  EXPECT_STREQ(mono->familyName, "Liberation Mono");
  EXPECT_STREQ(mono->postScriptName, "LiberationMono") << "the face with names, not the copy";
  EXPECT_TRUE(mono->regular);
  // The foundry stands at the end, in brackets after a lower-case name, or in the middle of a
  // PostScript name before the style.
  for (const char* kept : {"Liberation Mono [QMRA]", "liberation mono [1ASC]", "LiberationMono[QMRA]-Bold"}) {
    uint32_t id = 0;
    ASSERT_TRUE(LGetNamedFontID(id, kept, true)) << kept;
    EXPECT_EQ(FamilyOf(id), "Liberation Mono") << kept;
    // Compares family numbers, not ids, because the bold name may lead to a different face of the
    // family.
    EXPECT_EQ(platform::paint::GetFontFaceFamilyNumber(id), mono->fondNumber) << kept;
  }
  LGuiFont kept(12.0f, false, false, false, "Liberation Mono [QMRA]");
  EXPECT_EQ(kept.GetFontID(), mono->fontId);
  EXPECT_STREQ(kept.GetFaceName(), "Liberation Mono [QMRA]") << "the font keeps the name it was given";
}

// A copy of DejaVu Sans whose name table calls it Qumara Face: a face no one installed.
std::string RenamedFontFile(const qmtest::TempDir& dir) {
  std::string bytes = qmtest::ReadFile(fonttest::kDejaVuSansFile);
  // Continues the search behind each replacement. Old and new names have the same length, 11
  // characters with the space and 10 without, so no offset or length stored in the font file
  // changes.
  auto replaceAll = [&](const std::string& from, const std::string& to) {
    for (size_t at = bytes.find(from); at != std::string::npos;
         at = bytes.find(from, at + to.size()))
      bytes.replace(at, from.size(), to);
  };
  // Puts a zero byte before each character, which is big-endian UTF-16 for ASCII text. Font name
  // tables hold names in this form as well as in single bytes, so both are replaced.
  auto utf16 = [](const std::string& s) {
    std::string out;
    for (char c : s) out += std::string(1, '\0') + c;
    return out;
  };
  replaceAll(utf16("DejaVu Sans"), utf16("Qumara Face"));
  replaceAll(utf16("DejaVuSans"), utf16("QumaraFace"));
  replaceAll("DejaVu Sans", "Qumara Face");
  replaceAll("DejaVuSans", "QumaraFace");
  std::string path = dir.file("qumara-face.ttf");
  EXPECT_TRUE(qmtest::WriteFile(path, bytes));
  return path;
}

TEST_F(GuiFontTest, FontFilesAddFacesForThisProcess) {
  qmtest::TempDir dir;
  LGuiFontEx font;
  EXPECT_FALSE(font.SetFromFile(dir.file("missing.ttf").c_str()));
  // An existing file that is no font has to fail just like a missing one.
  qmtest::WriteFile(dir.file("not-a-font.ttf"), "not a font");
  EXPECT_FALSE(font.SetFromFile(dir.file("not-a-font.ttf").c_str()));
  uint32_t id = 0;
  // Shows that the face is unknown beforehand, so finding it later is due to the file.
  ASSERT_FALSE(LGetMacFontID(id, "Qumara Face", true));
  ASSERT_TRUE(font.SetFromFile(RenamedFontFile(dir).c_str()));
  // Adding faces leaves the font held by LGuiFontEx alone; it still has no style.
  EXPECT_FALSE(font.font.HasStyle());
  ASSERT_TRUE(LGetMacFontID(id, "Qumara Face", false));
  EXPECT_EQ(FamilyOf(id), "Qumara Face");
  // The installed list shows it once it is built again.
  LFontsInstalledIterator::CreateList(true);
  EXPECT_NE(LFindInstalledFont("QUMARA FACE"), nullptr);
  LGuiFont named(16.0f, false, false, false, "Qumara Face");
  // A font made by name gets the same face that the lookup found.
  EXPECT_EQ(named.GetFontID(), id);
}

// Covers both forms: the one that works in a caller's buffer cuts to 259 bytes, and the one that
// returns a string keeps the full length. Text that is not valid UTF-8 stays as it is, including
// its ASCII capitals.
TEST(CharsetsLowerCase, LowersByTheLocaleAndLeavesOtherTextAlone) {
  struct Case {
    std::string in, out;
  };
  const Case cases[] = {
      {"Liberation SANS", "liberation sans"},
      {"ÉCOLE Ÿ", "école ÿ"},
      {"\xC3\x28 BAD", "\xC3\x28 BAD"},  // not UTF-8: unchanged
      {"", ""},
      {std::string(300, 'A'), std::string(259, 'a')},
  };
  for (const Case& c : cases) {
    // Zero-filled, because the copy below leaves out the terminator; 400 bytes hold the longest
    // input of 300.
    char buffer[400] = {};
    std::memcpy(buffer, c.in.data(), c.in.size());
    LCharsetsLowerCase(buffer);
    EXPECT_EQ(std::string(buffer), c.out) << c.in;
  }
  // A text of any length: nothing cut.
  EXPECT_EQ(LCharsetsLowerCase(std::string(300, 'A') + " \xC3\x89T\xC3\x89"), std::string(300, 'a') + " \xC3\xA9t\xC3\xA9");
  EXPECT_EQ(LCharsetsLowerCase(std::string("\xC3\x28 BAD")), "\xC3\x28 BAD");
}

}  // namespace

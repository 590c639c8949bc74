/*
 * Checks the title settings by writing sections to the settings store and reading them back
 * through the constructor. Each test that stores values uses a section name of its own, so what
 * one writes can't show up in another. The last test depends on a section that no test here
 * writes, and compares styles that differ in one field.
 */
#include "llib/effects/text_title_settings.h"

#include <gtest/gtest.h>

#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"

namespace {

TEST(TextTitleSettings, EveryKeyIsReadFromItsSection) {
  const char* s = "TitleSettingsAll";
  ASSERT_TRUE(LUserSettingSetString(s, "Text", "Hello\nthere"));
  ASSERT_TRUE(LUserSettingSetString(s, "TextFace", "DejaVu Serif"));
  // Every value here differs from the field's default, so a key that is not read fails the test:
  // TextWrap is 0 because wrap starts true. The flags are stored as 0 or 1 and read back as bool.
  const struct {
    const char* key;
    int value;
  } ints[] = {{"TextHeightPercent", 7}, {"TextMarginPercent", 9}, {"TextWeight", 700}, {"TextFamily", 2},
              {"TextUnderline", 1},     {"TextItalic", 1},        {"TextStrikeOut", 1}, {"TextCharSet", 161},
              {"TextWrap", 0},          {"TextBackground", 1},    {"TextFullBackground", 1}, {"TextBorder", 1},
              {"TextVerticalAlign", 0}, {"TextHorizontalAlign", 2}};
  for (const auto& i : ints) ASSERT_TRUE(LUserSettingSet<int>(s, i.key, i.value)) << i.key;
  // Written channel by channel to pin the names of the keys; the two colours below go through
  // LSettingSetColor instead.
  ASSERT_TRUE(LUserSettingSet<int>(s, "TextColorRed", 10));
  ASSERT_TRUE(LUserSettingSet<int>(s, "TextColorGreen", 20));
  ASSERT_TRUE(LUserSettingSet<int>(s, "TextColorBlue", 30));
  ASSERT_TRUE(LSettingSetColor(s, "TextBackColor", LGuiColorRef(1, 2, 3)));
  ASSERT_TRUE(LSettingSetColor(s, "TextBorderColor", LGuiColorRef(4, 5, 6)));

  const LTextTitleEffectSettings t(s);
  EXPECT_STREQ(t.text.GetString(), "Hello\nthere");
  EXPECT_EQ(t.face, "DejaVu Serif");
  // The field holds the stored 8-bit channel shifted up, so 10 reads as 2560; GetBlue and GetRed
  // give the 8-bit value back.
  EXPECT_EQ(t.textColor.red, 10 << 8);
  EXPECT_EQ(t.textColor.green, 20 << 8);
  EXPECT_EQ(t.textColor.blue, 30 << 8);
  EXPECT_EQ(t.backColor.GetBlue(), 3);
  EXPECT_EQ(t.borderColor.GetRed(), 4);
  EXPECT_EQ(t.heightPercent, 7);
  EXPECT_EQ(t.marginPercent, 9);
  EXPECT_EQ(t.weight, 700);
  EXPECT_EQ(t.family, 2);
  EXPECT_TRUE(t.underline && t.italic && t.strikeOut && t.background && t.fullBackground && t.border);
  EXPECT_EQ(t.charSet, 161);
  EXPECT_FALSE(t.wrap);
  EXPECT_EQ(t.verticalAlign, 0);
  EXPECT_EQ(t.horizontalAlign, 2);
}

TEST(TextTitleSettings, AlignmentsBeyondTheKnownOnesAreHeld) {
  ASSERT_TRUE(LUserSettingSet<int>("TitleSettingsAlign", "TextVerticalAlign", 5));
  // 3 falls back to 1, not to the nearest known value 2.
  ASSERT_TRUE(LUserSettingSet<int>("TitleSettingsAlign", "TextHorizontalAlign", 3));
  const LTextTitleEffectSettings t("TitleSettingsAlign");
  EXPECT_EQ(t.verticalAlign, 2);
  EXPECT_EQ(t.horizontalAlign, 1);
}

TEST(TextTitleSettings, DefaultsEqualAnEmptySectionAndAssignmentCopiesEveryField) {
  const LTextTitleEffectSettings none;
  EXPECT_TRUE(none == LTextTitleEffectSettings("TitleSettingsNothingStored"));
  EXPECT_EQ(none.textColor.red, 0xFF00);
  EXPECT_EQ(none.heightPercent, 10);
  EXPECT_EQ(none.marginPercent, 3);
  EXPECT_EQ(none.verticalAlign, 2);
  EXPECT_EQ(none.horizontalAlign, 1);
  EXPECT_TRUE(none.wrap);

  LTextTitleEffectSettings other;
  other.marginPercent = 40;
  EXPECT_FALSE(other == none);
  other = none;
  EXPECT_TRUE(other == none);
  LTextTitleEffectSettings face;
  face.face = "A";
  EXPECT_FALSE(face == none);
  LTextTitleEffectSettings colour;
  // Only the low byte changes, which an 8-bit comparison would miss.
  colour.borderColor.blue = 1;
  EXPECT_FALSE(colour == none) << "colours compare every bit of a channel";
}

}  // namespace

/*
 * Checks the key value type without a window: its texts, the Shift and layout look-ups, the absent
 * input-source functions and UnSet. The expected values rest on a layout where '/' and '?' share
 * one key.
 */
#include "llib/gui/key.h"

#include <gtest/gtest.h>

#include <cstring>

#include "llib/gui/key_input_source.h"

namespace {

struct Described {
  uint32_t key;
  const char* text;
};

// Shift is folded into a shiftable character but named beside other keys: 0x3002F reads Ctrl+?,
// while 0x30020000, code 0x30 with Shift, reads Shift+Tab. Both overloads must give the same text.
TEST(LKeyTest, DescriptionsUseTheDesktopsNames) {
  const Described cases[] = {
      {0x1005A, "Ctrl+Z"},
      {0x3005A, "Ctrl+Shift+Z"},  // letters keep Shift, so Undo and Redo differ
      {0x60090000, "Ctrl+Alt+F5"},
      {0x20020, "Shift+Space"},
      {0x10020, "Ctrl+Space"},
      {0x3002F, "Ctrl+?"},  // a shiftable character shows what Shift makes of it
      {0x30031, "Ctrl+!"},
      {0x33000000, "Backspace"},
      {0x75000000, "Delete"},
      {0x35000000, "Esc"},
      {0x24000000, "Return"},
      {0x7B000000, "Left"},
      {0x30020000, "Shift+Tab"},
      {0x130041, "Ctrl+Shift+Meta+A"},
      {0x30000, "Ctrl+Shift"},
      {0x0A000000, "Unknown"},
      {0, ""},
  };
  for (const Described& c : cases) {
    LStringLongTemplate<char> text;
    LKey(c.key).GetDescription(text);
    EXPECT_STREQ(text.GetString(), c.text) << std::hex << c.key;
    char buffer[260];
    LKey(c.key).GetDescription(buffer);
    EXPECT_STREQ(buffer, c.text);
  }
}

TEST(LKeyTest, ShiftAndTheLayout) {
  EXPECT_EQ(LKey(0x2002F).GetCharApplyingShift(), uint32_t('?'));
  EXPECT_EQ(LKey(0x2F).GetCharApplyingShift(), uint32_t('/'));
  EXPECT_TRUE(LKey(0x31).IsShiftableChar());
  EXPECT_FALSE(LKey(0x41).IsShiftableChar());
  EXPECT_FALSE(LKey(0x35000000).IsPrintable());
  EXPECT_EQ(LKey::CharToKeyCode('/'), 0x2Cu);
  // One key answers for both its plain and its shifted character.
  EXPECT_EQ(LKey::CharToKeyCode('?'), 0x2Cu);
  EXPECT_EQ(LKey::CharToKeyCode(0x263A), 0u);
  EXPECT_EQ(LKey::KeyCodeToChar(0x00, 0), uint32_t('A'));
}

TEST(LKeyTest, WithoutTheInputSourceFunctionsTheLayoutStillAnswers) {
  // Both start as non-null functions, so the null checks below prove that a failed look-up
  // overwrites the caller's variable.
  LCopyCurrentKeyboardLayoutInputSourceFunction current = [] { return static_cast<const void*>(nullptr); };
  LGetInputSourcePropertyFunction property = [](const void*, const void*) { return static_cast<const void*>(nullptr); };
  for (int time = 0; time < 2; ++time) {  // the second answer is the one kept from the first
    EXPECT_FALSE(LKeyGetCopyCurrentKeyboardLayoutInputSource(current));
    EXPECT_FALSE(LKeyGetInputSourceProperty(property));
    EXPECT_EQ(current, nullptr);
    EXPECT_EQ(property, nullptr);
  }
  EXPECT_NE(LKey::GetUCKeyboardLayout(), nullptr);
  EXPECT_EQ(LKey::CharToKeyCode('S'), 0x01u);
}

TEST(LKeyTest, UnSetDropsModifiersAndTheKey) {
  LKey down = 0x30041;
  down.UnSet(0x20000);
  EXPECT_EQ(uint32_t(down), 0x10041u);
  // 0x41 carries a character, so the key itself goes and only Ctrl, 0x10000, stays; the
  // modifier-only value above took just Shift away.
  down.UnSet(0x41);
  EXPECT_EQ(uint32_t(down), 0x10000u);
}

}  // namespace

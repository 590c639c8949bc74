#include "platform/ui/keyboard_layout.h"

#include <gtest/gtest.h>

#include "platform/ui/key_codes.h"

namespace {

using namespace platform::ui;

class KeyboardLayoutTest : public testing::Test {
protected:
  void TearDown() override { UseKeyboardLayout(nullptr); }
};

// Key codes name places on the keyboard; the layout says what they type.
TEST_F(KeyboardLayoutTest, TheLayoutGivesTheCharactersOfThePlaces) {
  struct Case {
    const char* layout;
    uint32_t code;
    char32_t plain;
    char32_t shifted;
  };
  const Case cases[] = {
      {nullptr, 0x06, U'z', U'Z'}, {nullptr, 0x2C, U'/', U'?'}, {"us", 0x06, U'z', U'Z'},
      {"us", 0x12, U'1', U'!'},    {"de", 0x06, U'y', U'Y'},    {"de", 0x10, U'z', U'Z'},
      {"de", 0x2C, U'-', U'_'},    {"fr", 0x00, U'q', U'Q'},    {"de", 0x41, U'.', U'.'},  // keypad: the table's
  };
  for (const Case& c : cases) {
    if (c.layout != nullptr)
      ASSERT_TRUE(UseKeyboardLayout(c.layout)) << c.layout;
    else
      UseKeyboardLayout(nullptr);  // offscreen: no desktop layout, the ANSI table
    EXPECT_EQ(LayoutCharacterOfKeyCode(c.code, false), c.plain) << (c.layout ? c.layout : "table") << " " << c.code;
    EXPECT_EQ(LayoutCharacterOfKeyCode(c.code, true), c.shifted) << (c.layout ? c.layout : "table") << " " << c.code;
  }
}

TEST_F(KeyboardLayoutTest, CharactersFindTheirKeysOnTheSameLayout) {
  ASSERT_TRUE(UseKeyboardLayout("de"));
  EXPECT_EQ(LayoutKeyCodeOfCharacter(U'z'), 0x10u);
  EXPECT_EQ(LayoutKeyCodeOfCharacter(U'Y'), 0x06u);
  EXPECT_EQ(LayoutKeyCodeOfCharacter(U'_'), 0x2Cu);
  EXPECT_EQ(LayoutKeyCodeOfCharacter(U'@'), kUnknownKeyCode);  // AltGr's level is not read
  UseKeyboardLayout(nullptr);
  EXPECT_EQ(LayoutKeyCodeOfCharacter(U'@'), 0x13u);
}

TEST_F(KeyboardLayoutTest, ScanCodesNameThePlaces) {
  EXPECT_EQ(MacKeyCodeForScanCode(38), 0x00u);  // X key code of A
  EXPECT_EQ(MacKeyCodeForScanCode(61), 0x2Cu);
  EXPECT_EQ(MacKeyCodeForScanCode(0), kUnknownKeyCode);
  EXPECT_EQ(MacKeyCodeForScanCode(9), kUnknownKeyCode);  // Escape goes by its Qt key
}

}  // namespace

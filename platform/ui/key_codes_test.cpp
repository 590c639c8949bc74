/*
 * Checks the mapping of Qt keys, modifier flags and typed text with fixed values; the functions
 * called depend only on their arguments and constant tables, so nothing is set up first.
 */
#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "platform/ui/event.h"
#include "platform/ui/key_codes.h"

namespace platform::ui {
namespace {

// Key_5 appears twice to show that the keypad flag alone moves it from 0x17 to 0x57. Key_Launch0
// has no row in either table and so must give kUnknownKeyCode.
TEST(KeyCodes, QtKeysMapToTheKeyboardsVirtualCodes) {
  struct Case {
    int key;
    bool keypad;
    uint32_t code;
  } cases[] = {
      {Qt::Key_A, false, 0x00},      {Qt::Key_Z, false, 0x06},     {Qt::Key_Return, false, 0x24},
      {Qt::Key_Tab, false, 0x30},    {Qt::Key_Backtab, false, 0x30}, {Qt::Key_Backspace, false, 0x33},
      {Qt::Key_Escape, false, 0x35}, {Qt::Key_Delete, false, 0x75}, {Qt::Key_Left, false, 0x7B},
      {Qt::Key_Up, false, 0x7E},     {Qt::Key_Enter, true, 0x4C},  {Qt::Key_5, false, 0x17},
      {Qt::Key_5, true, 0x57},       {Qt::Key_F1, false, 0x7A},    {Qt::Key_Launch0, false, kUnknownKeyCode},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MacKeyCodeForQtKey(c.key, c.keypad), c.code) << std::hex << c.key;
}

TEST(KeyCodes, CtrlIsTheCommandKeyAndTheCharacterIsTheKeysOwn) {
  EXPECT_EQ(MacModifiersForQt(Qt::ControlModifier | Qt::ShiftModifier), kCmdKey | kShiftKey);
  EXPECT_EQ(MacModifiersForQt(Qt::MetaModifier | Qt::AltModifier), kControlKey | kOptionKey);
  // Ctrl-A types a control character; the key still is an 'a' (an 'A' with Shift).
  EXPECT_EQ(MacCharacterForKey(Qt::Key_A, kCmdKey, 0x01), U'a');
  EXPECT_EQ(MacCharacterForKey(Qt::Key_A, kCmdKey | kShiftKey, 0x01), U'A');
  // Key_Eacute lies outside Key_A to Key_Z, so the typed character comes back unchanged.
  EXPECT_EQ(MacCharacterForKey(Qt::Key_Eacute, 0, U'\u00E9'), U'\u00E9');
  EXPECT_EQ(MacCharacterForKey(Qt::Key_Left, 0, 0), 0x1Cu);
  EXPECT_EQ(MacCharacterForKey(Qt::Key_Backspace, 0, 0x08), 0x08u);
  EXPECT_EQ(MacCharacterForKey(Qt::Key_Delete, 0, 0x7F), 0x7Fu);
  // With no text and a key number beyond ASCII, no rule applies and the result is 0.
  EXPECT_EQ(MacCharacterForKey(Qt::Key_F5, 0, 0), 0u);
}

}  // namespace
}  // namespace platform::ui

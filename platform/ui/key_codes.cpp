/*
 * Translates between Qt key numbers, X key codes, Mac key codes and characters by linear search of
 * constant tables. The input filter places a key by its X key code first and falls back on its Qt
 * key number when that gives kUnknownKeyCode. Character lookups ask the desktop's layout first and
 * use the ANSI characters of kLayout when it has no answer. Searches stop at the first match, so
 * row order matters wherever a value occurs twice.
 */
#include "platform/ui/key_codes.h"

#include <QtCore/qnamespace.h>

#include "platform/ui/event.h"
#include "platform/ui/keyboard_layout.h"

namespace platform::ui {
namespace {

// Several Qt keys may share one code (Tab and Backtab are both 0x30), so a code does not lead back
// to a single Qt key.
struct KeyCode {
  int qtKey;
  uint8_t mac;
};

// The ANSI keyboard's codes; letters and digits by their place, not their character.
constexpr KeyCode kKeyCodes[] = {
    {Qt::Key_A, 0x00}, {Qt::Key_S, 0x01}, {Qt::Key_D, 0x02}, {Qt::Key_F, 0x03}, {Qt::Key_H, 0x04},
    {Qt::Key_G, 0x05}, {Qt::Key_Z, 0x06}, {Qt::Key_X, 0x07}, {Qt::Key_C, 0x08}, {Qt::Key_V, 0x09},
    {Qt::Key_B, 0x0B}, {Qt::Key_Q, 0x0C}, {Qt::Key_W, 0x0D}, {Qt::Key_E, 0x0E}, {Qt::Key_R, 0x0F},
    {Qt::Key_Y, 0x10}, {Qt::Key_T, 0x11}, {Qt::Key_1, 0x12}, {Qt::Key_2, 0x13}, {Qt::Key_3, 0x14},
    {Qt::Key_4, 0x15}, {Qt::Key_6, 0x16}, {Qt::Key_5, 0x17}, {Qt::Key_Equal, 0x18}, {Qt::Key_9, 0x19},
    {Qt::Key_7, 0x1A}, {Qt::Key_Minus, 0x1B}, {Qt::Key_8, 0x1C}, {Qt::Key_0, 0x1D},
    {Qt::Key_BracketRight, 0x1E}, {Qt::Key_O, 0x1F}, {Qt::Key_U, 0x20}, {Qt::Key_BracketLeft, 0x21},
    {Qt::Key_I, 0x22}, {Qt::Key_P, 0x23}, {Qt::Key_Return, 0x24}, {Qt::Key_L, 0x25}, {Qt::Key_J, 0x26},
    {Qt::Key_Apostrophe, 0x27}, {Qt::Key_K, 0x28}, {Qt::Key_Semicolon, 0x29}, {Qt::Key_Backslash, 0x2A},
    {Qt::Key_Comma, 0x2B}, {Qt::Key_Slash, 0x2C}, {Qt::Key_N, 0x2D}, {Qt::Key_M, 0x2E},
    {Qt::Key_Period, 0x2F}, {Qt::Key_Tab, 0x30}, {Qt::Key_Backtab, 0x30}, {Qt::Key_Space, 0x31},
    {Qt::Key_QuoteLeft, 0x32}, {Qt::Key_Backspace, 0x33}, {Qt::Key_Escape, 0x35},
    {Qt::Key_Enter, 0x4C}, {Qt::Key_F5, 0x60}, {Qt::Key_F6, 0x61}, {Qt::Key_F7, 0x62},
    {Qt::Key_F3, 0x63}, {Qt::Key_F8, 0x64}, {Qt::Key_F9, 0x65}, {Qt::Key_F11, 0x67},
    {Qt::Key_F13, 0x69}, {Qt::Key_F14, 0x6B}, {Qt::Key_F10, 0x6D}, {Qt::Key_F12, 0x6F},
    {Qt::Key_F15, 0x71}, {Qt::Key_Help, 0x72}, {Qt::Key_Insert, 0x72}, {Qt::Key_Home, 0x73},
    {Qt::Key_PageUp, 0x74}, {Qt::Key_Delete, 0x75}, {Qt::Key_F4, 0x76}, {Qt::Key_End, 0x77},
    {Qt::Key_F2, 0x78}, {Qt::Key_PageDown, 0x79}, {Qt::Key_F1, 0x7A}, {Qt::Key_Left, 0x7B},
    {Qt::Key_Right, 0x7C}, {Qt::Key_Down, 0x7D}, {Qt::Key_Up, 0x7E},
    // What Shift makes of the keys: Qt names the shifted character, the code stays the key's.
    {Qt::Key_Exclam, 0x12}, {Qt::Key_At, 0x13}, {Qt::Key_NumberSign, 0x14}, {Qt::Key_Dollar, 0x15},
    {Qt::Key_AsciiCircum, 0x16}, {Qt::Key_Percent, 0x17}, {Qt::Key_Plus, 0x18}, {Qt::Key_ParenLeft, 0x19},
    {Qt::Key_Ampersand, 0x1A}, {Qt::Key_Underscore, 0x1B}, {Qt::Key_Asterisk, 0x1C}, {Qt::Key_ParenRight, 0x1D},
    {Qt::Key_BraceRight, 0x1E}, {Qt::Key_BraceLeft, 0x21}, {Qt::Key_QuoteDbl, 0x27}, {Qt::Key_Colon, 0x29},
    {Qt::Key_Bar, 0x2A}, {Qt::Key_Less, 0x2B}, {Qt::Key_Question, 0x2C}, {Qt::Key_Greater, 0x2F},
    {Qt::Key_AsciiTilde, 0x32}, {Qt::Key_CapsLock, 0x39}, {Qt::Key_F17, 0x40}, {Qt::Key_VolumeUp, 0x48},
    {Qt::Key_VolumeDown, 0x49}, {Qt::Key_VolumeMute, 0x4A}, {Qt::Key_F18, 0x4F}, {Qt::Key_F19, 0x50},
    {Qt::Key_F20, 0x5A}, {Qt::Key_F16, 0x6A}, {Qt::Key_Menu, 0x6E},
};

// The ANSI layout's keys by key code: their X key code (the evdev code + 8; 0 for keys the
// desktop's layout does not name here), unshifted and shifted character.
struct LayoutKey {
  uint8_t code;
  // 0 also keeps a row out of the scan code search and makes it use its ANSI character without
  // asking the desktop's layout.
  uint8_t xKeyCode;
  char plain;
  char shifted;
};
// The main keys stand before the keypad: '1' is at 0x12 and at 0x53, and a search by character
// must meet 0x12 first. Return, Tab and the arrows have no row, so their scan codes give
// kUnknownKeyCode and the Qt key number decides.
constexpr LayoutKey kLayout[] = {
    {0x00, 38, 'a', 'A'}, {0x01, 39, 's', 'S'}, {0x02, 40, 'd', 'D'}, {0x03, 41, 'f', 'F'}, {0x04, 43, 'h', 'H'},
    {0x05, 42, 'g', 'G'}, {0x06, 52, 'z', 'Z'}, {0x07, 53, 'x', 'X'}, {0x08, 54, 'c', 'C'}, {0x09, 55, 'v', 'V'},
    {0x0B, 56, 'b', 'B'}, {0x0C, 24, 'q', 'Q'}, {0x0D, 25, 'w', 'W'}, {0x0E, 26, 'e', 'E'}, {0x0F, 27, 'r', 'R'},
    {0x10, 29, 'y', 'Y'}, {0x11, 28, 't', 'T'}, {0x12, 10, '1', '!'}, {0x13, 11, '2', '@'}, {0x14, 12, '3', '#'},
    {0x15, 13, '4', '$'}, {0x16, 15, '6', '^'}, {0x17, 14, '5', '%'}, {0x18, 21, '=', '+'}, {0x19, 18, '9', '('},
    {0x1A, 16, '7', '&'}, {0x1B, 20, '-', '_'}, {0x1C, 17, '8', '*'}, {0x1D, 19, '0', ')'}, {0x1E, 35, ']', '}'},
    {0x1F, 32, 'o', 'O'}, {0x20, 30, 'u', 'U'}, {0x21, 34, '[', '{'}, {0x22, 31, 'i', 'I'}, {0x23, 33, 'p', 'P'},
    {0x25, 46, 'l', 'L'}, {0x26, 44, 'j', 'J'}, {0x27, 48, '\'', '"'}, {0x28, 45, 'k', 'K'}, {0x29, 47, ';', ':'},
    {0x2A, 51, '\\', '|'}, {0x2B, 59, ',', '<'}, {0x2C, 61, '/', '?'}, {0x2D, 57, 'n', 'N'}, {0x2E, 58, 'm', 'M'},
    {0x2F, 60, '.', '>'}, {0x31, 65, ' ', ' '}, {0x32, 49, '`', '~'}, {0x41, 0, '.', '.'}, {0x43, 0, '*', '*'},
    {0x45, 0, '+', '+'}, {0x4B, 0, '/', '/'}, {0x4E, 0, '-', '-'}, {0x51, 0, '=', '='}, {0x52, 0, '0', '0'},
    {0x53, 0, '1', '1'}, {0x54, 0, '2', '2'}, {0x55, 0, '3', '3'}, {0x56, 0, '4', '4'}, {0x57, 0, '5', '5'},
    {0x58, 0, '6', '6'}, {0x59, 0, '7', '7'}, {0x5B, 0, '8', '8'}, {0x5C, 0, '9', '9'}, {0x4C, 0, 0x03, 0x03},
};

// Searched before kKeyCodes, because Qt gives both places the same key number: Key_5 is 0x57 here
// and 0x17 there.
constexpr KeyCode kKeypadCodes[] = {
    {Qt::Key_Period, 0x41}, {Qt::Key_Asterisk, 0x43}, {Qt::Key_Plus, 0x45}, {Qt::Key_Clear, 0x47},
    {Qt::Key_Slash, 0x4B}, {Qt::Key_Enter, 0x4C}, {Qt::Key_Minus, 0x4E}, {Qt::Key_Equal, 0x51},
    {Qt::Key_0, 0x52}, {Qt::Key_1, 0x53}, {Qt::Key_2, 0x54}, {Qt::Key_3, 0x55}, {Qt::Key_4, 0x56},
    {Qt::Key_5, 0x57}, {Qt::Key_6, 0x58}, {Qt::Key_7, 0x59}, {Qt::Key_8, 0x5B}, {Qt::Key_9, 0x5C},
};

}  // namespace

uint32_t MacKeyCodeForQtKey(int qtKey, bool keypad) {
  if (keypad) {
    for (const KeyCode& code : kKeypadCodes) {
      if (code.qtKey == qtKey)
        return code.mac;
    }
  }
  // Keypad keys without a row of their own end up here too: Key_Left is 0x7B with or without the
  // keypad flag.
  for (const KeyCode& code : kKeyCodes) {
    if (code.qtKey == qtKey)
      return code.mac;
  }
  return kUnknownKeyCode;
}

// The bits must agree with those of MacModifiersForQt, since the input filter adds or removes this
// bit on top of the flags mapped there. The filter also takes a nonzero result to mean that the
// key types nothing; Caps Lock gives 0 and goes the way of ordinary keys.
uint32_t MacModifierOfQtKey(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Control:
      return kCmdKey;
    case Qt::Key_Shift:
      return kShiftKey;
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return kOptionKey;
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
      return kControlKey;
    default:
      return 0;
  }
}

char32_t LayoutCharacterOfKeyCode(uint32_t keyCode, bool shift) {
  for (const LayoutKey& key : kLayout) {
    if (key.code != keyCode)
      continue;
    char32_t c = 0;
    if (key.xKeyCode != 0 && KeyboardLayoutCharacter(key.xKeyCode, shift, &c))
      return c;
    // The cast keeps a signed char from being sign-extended into a huge char32_t.
    return static_cast<unsigned char>(shift ? key.shifted : key.plain);
  }
  return 0;
}

uint32_t LayoutKeyCodeOfCharacter(char32_t c) {
  // 0 means that a key types no character, so it is not something to search for.
  if (c == 0)
    return kUnknownKeyCode;
  // The whole table is tried unshifted before Shift counts. With the ANSI characters '!' is found
  // in the second pass at 0x12, but '*' gives the keypad's 0x43 in the first, ahead of Shift-8 at
  // 0x1C.
  for (bool shift : {false, true}) {
    for (const LayoutKey& key : kLayout) {
      if (LayoutCharacterOfKeyCode(key.code, shift) == c)
        return key.code;
    }
  }
  return kUnknownKeyCode;
}

uint32_t MacKeyCodeForScanCode(uint32_t xKeyCode) {
  for (const LayoutKey& key : kLayout) {
    // Without the zero check, an event that carries no scan code would match the first keypad row
    // and come back as 0x41. A result of 0 is a real key (X key code 38), so callers must compare
    // with kUnknownKeyCode.
    if (xKeyCode != 0 && key.xKeyCode == xKeyCode)
      return key.code;
  }
  return kUnknownKeyCode;
}

// Flags other than these four are dropped, the keypad flag among them, so a caller that needs it
// must test the Qt value itself.
uint32_t MacModifiersForQt(int qtModifiers) {
  uint32_t modifiers = 0;
  if ((qtModifiers & Qt::ControlModifier) != 0)
    modifiers |= kCmdKey;
  if ((qtModifiers & Qt::ShiftModifier) != 0)
    modifiers |= kShiftKey;
  if ((qtModifiers & Qt::AltModifier) != 0)
    modifiers |= kOptionKey;
  if ((qtModifiers & Qt::MetaModifier) != 0)
    modifiers |= kControlKey;
  return modifiers;
}

// Keys with a fixed control character are settled first, whatever they typed; then come letters
// under a modifier, then the typed text, and last the key number.
char32_t MacCharacterForKey(int qtKey, uint32_t macModifiers, char32_t typed) {
  switch (qtKey) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return typed == 0x03 ? 0x03 : 0x0D;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return 0x09;
    case Qt::Key_Backspace:
      return 0x08;
    case Qt::Key_Delete:
      return 0x7F;
    case Qt::Key_Escape:
      return 0x1B;
    case Qt::Key_Left:
      return 0x1C;
    case Qt::Key_Right:
      return 0x1D;
    case Qt::Key_Up:
      return 0x1E;
    case Qt::Key_Down:
      return 0x1F;
    case Qt::Key_Home:
      return 0x01;
    case Qt::Key_End:
      return 0x04;
    case Qt::Key_PageUp:
      return 0x0B;
    case Qt::Key_PageDown:
      return 0x0C;
    case Qt::Key_Help:
      return 0x05;
    default:
      break;
  }
  bool letter = qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z;
  // Ctrl-C arrives as text 0x03, so the letter is rebuilt from the key number: 'c', or 'C' with
  // Shift. A letter without text has typed 0 and is rebuilt as well.
  if (letter && (typed < 0x20 || (macModifiers & (kCmdKey | kControlKey)) != 0)) {
    char32_t c = static_cast<char32_t>(qtKey - Qt::Key_A) + U'a';
    return (macModifiers & kShiftKey) != 0 ? c - U'a' + U'A' : c;
  }
  if (typed != 0)
    return typed;
  // In this range Qt's key numbers equal ASCII, so Key_1 without text still gives '1', while
  // function keys lie far above it and give 0.
  if (qtKey >= 0x20 && qtKey < 0x7F)
    return static_cast<char32_t>(qtKey);
  return 0;
}

}  // namespace platform::ui

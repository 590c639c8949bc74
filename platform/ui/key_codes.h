// Keys as the program knows them: the virtual key codes of the Apple extended keyboard (ANSI
// layout: 0x00 'A', 0x24 Return, 0x30 Tab, 0x33 Delete, 0x35 Escape, 0x7B..0x7E arrows),
// the modifier bits of event.h, and the character a key gives, with the control characters
// of the keys that type none (0x1C..0x1F arrows, 0x08 Delete, 0x7F forward delete). Qt's
// key numbers and modifier flags are mapped onto them here.
#pragma once

#include <cstdint>

namespace platform::ui {

// 0xFFFF for a key the keyboard has no code for.
inline constexpr uint32_t kUnknownKeyCode = 0xFFFF;
inline constexpr uint32_t kKeyCodeReturn = 0x24;
inline constexpr uint32_t kKeyCodeTab = 0x30;
inline constexpr uint32_t kKeyCodeDelete = 0x33;
inline constexpr uint32_t kKeyCodeEscape = 0x35;
inline constexpr uint32_t kKeyCodeEnter = 0x4C;
inline constexpr uint32_t kKeyCodeForwardDelete = 0x75;

// qtKey is a Qt::Key; keypad says the key is on the numeric keypad.
uint32_t MacKeyCodeForQtKey(int qtKey, bool keypad);
// The modifier bit of a modifier key (Qt's Shift, Control, Alt, Meta), 0 for other keys.
uint32_t MacModifierOfQtKey(int qtKey);
// qtModifiers is a Qt::KeyboardModifiers value.
uint32_t MacModifiersForQt(int qtModifiers);
// The character of the key: what it types (its text's first character), the letter
// itself (upper case with Shift) when a modifier held down made the text a control
// character, or the control character of the keys that type nothing.
char32_t MacCharacterForKey(int qtKey, uint32_t macModifiers, char32_t typed);

// The keyboard layout's character of a key code, unshifted or shifted (letters in lower
// and upper case); 0 for a key that types no character. The layout is the desktop's
// (keyboard_layout.h) where it names the key, else the ANSI keyboard's.
char32_t LayoutCharacterOfKeyCode(uint32_t keyCode, bool shift);
// The first key code whose unshifted (then shifted) character this is; kUnknownKeyCode for
// none.
uint32_t LayoutKeyCodeOfCharacter(char32_t c);
// The key code of the key at that place of the keyboard (X key code, Qt's scan code);
// kUnknownKeyCode for keys the table does not place.
uint32_t MacKeyCodeForScanCode(uint32_t xKeyCode);

}  // namespace platform::ui

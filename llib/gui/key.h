// LKey: one key as the window layer knows it, in 32 bits: a character (bits 0-15, upper
// case, the key's own character on the keyboard layout, never its shifted one), the
// modifier keys (bits 16-23: 0x01 Ctrl, 0x02 Shift, 0x08 Alt, 0x10 Meta) and, for keys
// that type no character, the virtual key code (bits 24-31). Ctrl-W is 0x10057, Ctrl-
// Shift-/ 0x3002F, Escape 0x35000000. Keys describe themselves for menus and tool tips
// with the desktop's names ("Ctrl+Shift+Z"). Main thread only.
#pragma once

#include <cstdint>

#include "llib/gen/string_long.h"

namespace platform::ui {
class Event;
}

class LKey {
public:
  static constexpr uint32_t kCommand = 0x010000;  // Ctrl
  static constexpr uint32_t kShift = 0x020000;
  static constexpr uint32_t kOption = 0x080000;   // Alt
  static constexpr uint32_t kControl = 0x100000;  // Meta
  static constexpr uint32_t kModifierMask = 0xFF0000;

  constexpr LKey() = default;
  constexpr LKey(uint32_t value) : key(value) {}
  constexpr operator uint32_t() const { return key; }

  constexpr uint32_t GetChar() const { return key & 0xFFFF; }
  constexpr uint32_t GetModifiers() const { return key & kModifierMask; }
  constexpr uint32_t GetKeyCode() const { return key >> 24; }

  // The keyboard layout (the program's own table; never null here). The character of a key
  // code under the modifier state (bits 8-15 as the events carry them: only Shift counts),
  // upper case; 0 for a key that types none. The action is not used.
  static const void* GetUCKeyboardLayout();
  static uint32_t KeyCodeToChar(uint32_t keyCode, uint32_t modifierState, int action = 0);
  // The key code of the first key that types the character; 0 for none.
  static uint32_t CharToKeyCode(uint32_t c);
  static uint32_t CharToKeyCode(uint32_t c, const void* layout);

  // The key's character as Shift makes it when the key has Shift ('/' with Shift: '?').
  uint32_t GetCharApplyingShift() const;
  // Printable, and Shift gives the key another character (digits and punctuation).
  bool IsShiftableChar() const;
  bool IsPrintable() const;
  // Drops the other key's modifiers from this one; when the other has a character or key
  // code, this key becomes its remaining modifiers alone.
  void UnSet(LKey other);

  void GetDescription(LStringLongTemplate<char>& text) const;
  void GetDescription(char* buffer) const;  // 260 bytes
  void GetGlyphDescription(LStringLongTemplate<char>& text) const;
  void GetDescriptionSpace(LStringLongTemplate<char>& text) const;

  static bool bKeysChangeWithCommand;

  uint32_t key = 0;
};

// The key of a raw key event (down, repeat or up).
LKey LKeyFromRawKeyEvent(const platform::ui::Event& event);
// The modifier bits of an event's modifiers (bits 8-15), moved up by 8; Caps Lock kept
// only when asked.
uint32_t LKeyModifierBits(uint32_t eventModifiers, bool keepCapsLock = false);

/*
 * Makes packed LKey values from keyboard events and readable text from LKey values. A value has
 * the character in its low 16 bits, the modifiers in the next eight and the key code in the top
 * eight; events normally fill in either the character or the code. The descriptions put modifier
 * names before a key name or a character. They ask the keyboard layout what Shift makes of a key,
 * so that a shifted sign can be shown itself instead of the word Shift.
 */
#include "llib/gui/key.h"

#include <cwctype>
#include <string>

#include "llib/gui/text_cut.h"
#include "platform/ui/event.h"
#include "platform/ui/key_codes.h"

namespace ui = platform::ui;

bool LKey::bKeysChangeWithCommand = false;

namespace {

// Keys that always come as key codes, never as characters.
constexpr uint8_t kCodeOnlyKeys[] = {0x24, 0x30, 0x33, 0x35, 0x40, 0x48, 0x49, 0x4A, 0x4F, 0x50, 0x5A, 0x60, 0x61,
                                     0x62, 0x63, 0x64, 0x65, 0x67, 0x69, 0x6A, 0x6B, 0x6D, 0x6E, 0x6F, 0x71, 0x72,
                                     0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E};

bool IsCodeOnlyKey(uint32_t code) {
  for (uint8_t c : kCodeOnlyKeys) {
    if (c == code)
      return true;
  }
  return false;
}

struct KeyName {
  uint8_t code;
  const char* name;
};

constexpr KeyName kKeyNames[] = {
    {0x24, "Return"},     {0x30, "Tab"},          {0x33, "Backspace"}, {0x35, "Esc"},       {0x39, "Caps Lock"},
    {0x40, "F17"},        {0x48, "Volume Up"},    {0x49, "Volume Down"}, {0x4A, "Mute"},    {0x4F, "F18"},
    {0x50, "F19"},        {0x5A, "F20"},          {0x60, "F5"},        {0x61, "F6"},        {0x62, "F7"},
    {0x63, "F3"},         {0x64, "F8"},           {0x65, "F9"},        {0x67, "F11"},       {0x69, "F13"},
    {0x6A, "F16"},        {0x6B, "F14"},          {0x6D, "F10"},       {0x6E, "Menu"},      {0x6F, "F12"},
    {0x71, "F15"},        {0x72, "Help"},         {0x73, "Home"},      {0x74, "Page Up"},   {0x75, "Delete"},
    {0x76, "F4"},         {0x77, "End"},          {0x78, "F2"},        {0x79, "Page Down"}, {0x7A, "F1"},
    {0x7B, "Left"},       {0x7C, "Right"},        {0x7D, "Down"},      {0x7E, "Up"},
};

// Never returns null, so the result can be appended directly.
const char* NameOfKeyCode(uint32_t code) {
  for (const KeyName& key : kKeyNames) {
    if (key.code == code)
      return key.name;
  }
  return "Unknown";
}

// Writes one to three bytes, enough for the 16 bits a key's character has. U+00E9 takes the middle
// branch: C0 | 3 and 80 | 29 give C3 A9.
void AppendUtf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Beyond ASCII the result depends on the C locale in force.
uint32_t UpperCase(uint32_t c) { return c < 0x80 ? static_cast<uint32_t>(std::toupper(static_cast<int>(c))) : std::towupper(c); }

// The desktop's order: Ctrl, Alt, Shift, Meta.
std::string ModifierNames(const LKey& key, bool withShift) {
  std::string out;
  // Leaves a plus sign after each name, ready for the key to follow; a caller with no key has to
  // take the last one off.
  auto add = [&out](const char* name) {
    out += name;
    out += '+';
  };
  // The names follow the desktop and not the constants: kCommand is shown as Ctrl and kControl as
  // Meta.
  if ((key.key & LKey::kCommand) != 0)
    add("Ctrl");
  if ((key.key & LKey::kOption) != 0)
    add("Alt");
  if (withShift && (key.key & LKey::kShift) != 0)
    add("Shift");
  if ((key.key & LKey::kControl) != 0)
    add("Meta");
  return out;
}

void Assign(LStringLongTemplate<char>& text, const std::string& value) { text = value.c_str(); }

}  // namespace

// Moves bits 8 to 15 of the event's modifiers to bits 16 to 23, so 0x100 becomes 0x10000. Caps
// Lock is dropped unless asked for, so that it does not make the same key compare as a different
// one.
uint32_t LKeyModifierBits(uint32_t eventModifiers, bool keepCapsLock) {
  if (!keepCapsLock)
    eventModifiers &= ~ui::kAlphaLock;
  return ((eventModifiers >> 8) & 0xFF) << 16;
}

LKey LKeyFromRawKeyEvent(const ui::Event& event) {
  intptr_t modifiers = 0, code = 0, unicode = 0;
  event.GetParameter(ui::kEventParamKeyModifiers, ui::kTypeUInt32, &modifiers);
  event.GetParameter(ui::kEventParamKeyCode, ui::kTypeUInt32, &code);
  event.GetParameter(ui::kEventParamKeyUnicode, ui::kTypeUInt32, &unicode);
  uint32_t bits = LKeyModifierBits(static_cast<uint32_t>(modifiers));
  uint32_t keyCode = static_cast<uint32_t>(code);
  // Only codes that fit the eight bits of the packed value are looked at.
  if (keyCode != ui::kUnknownKeyCode && keyCode <= 0xFF) {
    if (IsCodeOnlyKey(keyCode))
      return bits | keyCode << 24;
    // These are the modifier keys themselves: pressed alone they give modifiers with no character
    // or code.
    if (keyCode >= 0x37 && keyCode <= 0x3F)
      return bits;
    if (LKey::GetUCKeyboardLayout() != nullptr) {
      // Shift is not passed on, so the key keeps its unshifted character and Shift shows only in
      // the modifier bits.
      uint32_t state = LKey::bKeysChangeWithCommand ? ui::kCmdKey : 0;
      if (uint32_t c = LKey::KeyCodeToChar(keyCode, state))
        return bits | c;
    }
  }
  // Used when the layout has no character for the key; larger characters would run into the
  // modifier bits.
  if (unicode > 0 && unicode <= 0xFFFF)
    return bits | static_cast<uint32_t>(unicode);
  return bits | (keyCode & 0xFF) << 24;
}

const void* LKey::GetUCKeyboardLayout() {
  // Only the address matters, as a sign that there is a layout; it is never read through.
  static const int layout = 0;
  return &layout;
}

uint32_t LKey::KeyCodeToChar(uint32_t keyCode, uint32_t modifierState, int action) {
  (void)action;
  // Of the modifiers only Shift counts here. The upper-casing makes a letter come out the same
  // with and without Shift.
  char32_t c = ui::LayoutCharacterOfKeyCode(keyCode, (modifierState & ui::kShiftKey) != 0);
  return UpperCase(static_cast<uint32_t>(c));
}

uint32_t LKey::CharToKeyCode(uint32_t c) { return CharToKeyCode(c, GetUCKeyboardLayout()); }

uint32_t LKey::CharToKeyCode(uint32_t c, const void* layout) {
  if (layout == nullptr)
    return 0;
  uint32_t code = ui::LayoutKeyCodeOfCharacter(c);
  return code == ui::kUnknownKeyCode ? 0 : code;
}

uint32_t LKey::GetCharApplyingShift() const {
  // The stored key code is preferred; without one it is looked up from the character.
  uint32_t code = GetKeyCode() != 0 ? GetKeyCode() : CharToKeyCode(GetChar());
  uint32_t c = KeyCodeToChar(code, (key & kShift) != 0 ? ui::kShiftKey : 0);
  return c != 0 ? c : GetChar();
}

bool LKey::IsPrintable() const {
  uint32_t c = GetChar();
  if (c == 0)
    return false;
  return c < 0x80 ? std::isprint(static_cast<int>(c)) != 0 : std::iswprint(static_cast<wint_t>(c)) != 0;
}

bool LKey::IsShiftableChar() const {
  if (!IsPrintable())
    return false;
  uint32_t code = GetKeyCode() != 0 ? GetKeyCode() : CharToKeyCode(GetChar());
  // On a US layout the 1 key gives 1 and !, so it is shiftable. A letter gives the same capital
  // both times, so it is not.
  return KeyCodeToChar(code, 0) != KeyCodeToChar(code, ui::kShiftKey);
}

void LKey::UnSet(LKey other) {
  key &= ~other.GetModifiers();
  // If other has a character or a key code, this key's own are cleared too, whichever they are,
  // and only the remaining modifiers stay.
  if ((other.key & 0xFF00FFFF) != 0)
    key &= kModifierMask;
}

void LKey::GetDescription(LStringLongTemplate<char>& text) const {
  if (GetChar() == ' ')
    GetDescriptionSpace(text);
  else
    GetGlyphDescription(text);
}

void LKey::GetDescription(char* buffer) const {
  LStringLongTemplate<char> text;
  GetDescription(text);
  // The caller's buffer must have room for 260 characters.
  LCopyTextCut(buffer, 260, text.GetString());
}

void LKey::GetDescriptionSpace(LStringLongTemplate<char>& text) const {
  Assign(text, ModifierNames(*this, true) + "Space");
}

void LKey::GetGlyphDescription(LStringLongTemplate<char>& text) const {
  if (key == 0) {
    text = "";
    return;
  }
  // A shiftable character shows what Shift makes of it; letters and the rest show Shift.
  std::string out = ModifierNames(*this, !IsShiftableChar());
  uint32_t c = GetChar();
  // Modifiers alone: "Ctrl+Shift+" loses its last plus sign.
  if (c == 0 && GetKeyCode() == 0) {
    if (!out.empty())
      out.pop_back();
  } else if (c == 9) {
    // Tab and Space are tested before IsPrintable: a tab is not printable, and a space would show
    // as a blank.
    out += "Tab";
  } else if (c == ' ') {
    out += "Space";
  } else if (IsPrintable()) {
    // With Shift and 1 on a US layout this adds "!", and Shift was left out of the names above.
    AppendUtf8(out, GetCharApplyingShift());
  } else {
    out += NameOfKeyCode(GetKeyCode());
  }
  Assign(text, out);
}

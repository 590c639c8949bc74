// The keyboard layout that keys are read on: under X11 the desktop's xkb layout (the X
// server's rules names, first group), elsewhere none, so that key_codes.h's ANSI table
// stands in. Keys are named by their X key code (the scan code Qt reports). Main thread.
#pragma once

#include <cstdint>

namespace platform::ui {

// The character the key types at the layout's base level (shift: the shifted level);
// false when no layout is in use (c is then untouched).
bool KeyboardLayoutCharacter(uint32_t xKeyCode, bool shift, char32_t* c);
// From now on the named xkb layout ("de"); null goes back to the desktop's. False when
// the layout cannot be made (none is in use then).
bool UseKeyboardLayout(const char* layout);

}  // namespace platform::ui

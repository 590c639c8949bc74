// What the user holds down now, as the input that reached the program last says: the
// modifier keys (bits of event.h) and the mouse buttons (bit 0 left, 1 right, 2 middle).
// Followed from the events themselves, so that injected input counts as the user's. Main
// thread only.
#pragma once

#include <cstdint>

#include "platform/ui/geometry.h"

namespace platform::ui {

inline constexpr uint32_t kMouseButtonLeftBit = 1u << 0;
inline constexpr uint32_t kMouseButtonRightBit = 1u << 1;
inline constexpr uint32_t kMouseButtonMiddleBit = 1u << 2;

uint32_t GetCurrentKeyModifiers();
uint32_t GetCurrentMouseButtons();
// Where the mouse was last seen on the screen.
Point GetCurrentMouseLocation();
void SetCurrentKeyModifiers(uint32_t modifiers);
void SetCurrentMouseLocation(Point location);
void SetCurrentMouseButtons(uint32_t buttons);

}  // namespace platform::ui

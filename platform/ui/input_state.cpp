/*
 * Holds the latest modifiers, mouse buttons and mouse position in file-level variables, where each
 * setter replaces the whole value, each getter returns it, and nothing is locked.
 */
#include "platform/ui/input_state.h"

namespace platform::ui {
namespace {

uint32_t gModifiers = 0;
uint32_t gButtons = 0;
Point gLocation;

}  // namespace

uint32_t GetCurrentKeyModifiers() { return gModifiers; }
uint32_t GetCurrentMouseButtons() { return gButtons; }
Point GetCurrentMouseLocation() { return gLocation; }
void SetCurrentKeyModifiers(uint32_t modifiers) { gModifiers = modifiers; }
void SetCurrentMouseLocation(Point location) { gLocation = location; }
void SetCurrentMouseButtons(uint32_t buttons) { gButtons = buttons; }

}  // namespace platform::ui

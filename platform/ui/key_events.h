// How keys reach views. A key pressed goes first as the raw key-down event (keyboard class,
// kinds 1 down and 2 repeat) to the focused view and from there up to its window; when no
// handler takes it, as the text-input event of the key (text-input class, kind 2) to the
// same view. Both carry the key's virtual code, modifiers and character (key_codes.h).
// When no handler takes the text input either, the view has the key as Qt gives it; a
// handler may instead let the view have it at a moment of its choosing and go on after.
// Keys that no view takes go on to the window (Return and Escape press its buttons).
#pragma once

#include "platform/ui/event.h"
#include "platform/ui/event_target.h"

namespace platform::ui {

// For a handler of the text-input event: the view has the key now (once; later calls
// answer as the first did). Handled when the view, or a view above it, took the key.
EventStatus CallDefaultKeyHandling(Event& textInput);

}  // namespace platform::ui

// The two text-input-source functions that the key code would ask for the current keyboard
// layout's Unicode data, each looked up by name once, at run time. This desktop has neither,
// so both look-ups answer false: the layout comes from platform/ui/keyboard_layout.h.
#pragma once

using LCopyCurrentKeyboardLayoutInputSourceFunction = const void* (*)();
using LGetInputSourcePropertyFunction = const void* (*)(const void* source, const void* property);

// True, with the function, when the process has it.
bool LKeyGetCopyCurrentKeyboardLayoutInputSource(LCopyCurrentKeyboardLayoutInputSourceFunction& function);
bool LKeyGetInputSourceProperty(LGetInputSourcePropertyFunction& function);

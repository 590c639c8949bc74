/*
 * Looks up each function by name on the first call and keeps the answer in local statics. The
 * caller's variable is overwritten every time, so an old pointer does not survive a failed
 * look-up.
 */
#include "llib/gui/key_input_source.h"

#include "llib/unix/dll_function.h"

bool LKeyGetCopyCurrentKeyboardLayoutInputSource(LCopyCurrentKeyboardLayoutInputSourceFunction& function) {
  static LCopyCurrentKeyboardLayoutInputSourceFunction found = nullptr;
  static const bool bound = LDLLLoadFunctionFromLibraryInMemory("TISCopyCurrentKeyboardLayoutInputSource", found);
  function = found;
  return bound;
}

bool LKeyGetInputSourceProperty(LGetInputSourcePropertyFunction& function) {
  static LGetInputSourcePropertyFunction found = nullptr;
  static const bool bound = LDLLLoadFunctionFromLibraryInMemory("TISGetInputSourceProperty", found);
  function = found;
  return bound;
}

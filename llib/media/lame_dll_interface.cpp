/*
 * Holds a library opened at run time and fills the function pointers from it by name; LoadLibrary
 * has to succeed before LoadFunctions can.
 */
#include "llib/media/lame_dll_interface.h"

#include <dlfcn.h>

#include "llib/media/ffmpeg_manager.h"

LLameDLLInterface::~LLameDLLInterface() {
  if (library_) dlclose(library_);
}

bool LLameDLLInterface::LoadLibrary(const char* path) {
  if (library_ || !path || !*path) return library_ != nullptr;
  library_ = dlopen(path, RTLD_NOW | RTLD_LOCAL);
  return library_ != nullptr;
}

bool LLameDLLInterface::LoadFunctions() {
  bool all = library_ != nullptr;
// The load stands before "&& all" so that one missing name does not stop the rest from being
// bound.
#define LLAME_BIND(name) all = LDLLLoadFunction(library_, #name, &name) && all;
  LLAME_FUNCTIONS(LLAME_BIND)
#undef LLAME_BIND
#define LLAME_BIND_OPTIONAL(name) LDLLLoadFunction(library_, #name, &name);
  if (library_) {
    LLAME_OPTIONAL_FUNCTIONS(LLAME_BIND_OPTIONAL)
  }
#undef LLAME_BIND_OPTIONAL
  return all;
}

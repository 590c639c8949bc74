// LLameDLLInterface: the LAME encoder's functions in the run-time-loaded component
// "lamebridge", bound by their LAME names. Only LAME's type declarations are used here;
// the program never links the library itself.
#pragma once

extern "C" {
#include <lame/lame.h>
}

#include "llib/media/lamebridge/lame_function_names.h"

class LLameDLLInterface {
public:
  LLameDLLInterface() = default;
  LLameDLLInterface(const LLameDLLInterface&) = delete;
  LLameDLLInterface& operator=(const LLameDLLInterface&) = delete;
  ~LLameDLLInterface();

  // Loads the library image at path (which must be safe to load); true when loaded.
  bool LoadLibrary(const char* path);
  // Binds every function; true only when all 33 were found. The optional ones stay null
  // where the bridge lacks them.
  bool LoadFunctions();

#define LLAME_POINTER(name) decltype(&::name) name = nullptr;
  LLAME_FUNCTIONS(LLAME_POINTER)
  LLAME_OPTIONAL_FUNCTIONS(LLAME_POINTER)
#undef LLAME_POINTER

private:
  void* library_ = nullptr;
};

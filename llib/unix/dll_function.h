// Functions of the system's libraries looked up by name at run time, for calls that only
// some systems have: the address of the named function when a library already loaded into
// the process defines it. Callers look each name up once and fall back to other calls when
// it is missing.
#pragma once

#include <dlfcn.h>

#include <cstring>

// Clears function, then finds the symbol; true when an address was found. Names longer
// than 259 bytes are not looked up.
template <typename Function>
bool LDLLLoadFunctionFromLibraryInMemory(const char* name, Function*& function) {
  function = nullptr;
  if (name == nullptr || std::strlen(name) > 259)
    return false;
  void* address = dlsym(RTLD_DEFAULT, name);
  if (address == nullptr)
    return false;
  function = reinterpret_cast<Function*>(address);
  return true;
}

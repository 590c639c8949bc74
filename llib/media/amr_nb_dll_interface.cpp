/*
 * Looks up the three encoder functions in a shared library when the object is made and closes the
 * library when it goes, so the function pointers hold only while the object lives.
 */
#include "llib/media/amr_nb_dll_interface.h"

#include <dlfcn.h>

#include <atomic>

#include "llib/media/ffmpeg_manager.h"

namespace {

std::atomic<bool> gHidden{false};

}  // namespace

LAMRNBDLLInterface::LAMRNBDLLInterface() {
  if (gHidden.load()) return;
  library_ = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!library_) return;
  bool all = LDLLLoadFunction(library_, "Encoder_Interface_init", &Encoder_Interface_init);
  // The call stands before the && so that it still runs when an earlier name was missing.
  all = LDLLLoadFunction(library_, "Encoder_Interface_Encode", &Encoder_Interface_Encode) && all;
  all = LDLLLoadFunction(library_, "Encoder_Interface_exit", &Encoder_Interface_exit) && all;
  available_ = all;
}

LAMRNBDLLInterface::~LAMRNBDLLInterface() {
  if (library_) dlclose(library_);
}

bool LAMRNBDLLInterface::IsInstalled() {
  // Asked before the static is set up, so a hidden spell is never remembered as a missing library.
  if (gHidden.load()) return false;
  // The system's library does not come or go while the program runs.
  static const bool installed = LAMRNBDLLInterface().IsAvailable();
  return installed;
}

void LAMRNBDLLInterface::SetHiddenForTesting(bool hidden) { gHidden.store(hidden); }

#include "llib/capture/sound_input.h"

#include "llib/capture/capture_shim_sound_inputs.h"

namespace {

LSoundInputs* gInstalled = nullptr;

}  // namespace

LSoundInputs& LGetSoundInputs() {
  // Loaded on first use and kept to the end: streams may be open at any time.
  static LCaptureShimSoundInputs* component = new LCaptureShimSoundInputs;
  return gInstalled != nullptr ? *gInstalled : *component;
}

void LSetSoundInputs(LSoundInputs* inputs) { gInstalled = inputs; }

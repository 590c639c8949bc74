// The audio set-up wizard's test sound: "audiowiz.wav" in the program's cache folder,
// rendered once from a short tune the program holds as a 128-byte Standard MIDI file. The
// tune and its render go through new private temporary files that never outlive the run;
// the sound takes its name only when whole, so a file of that name is always a finished one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "llib/gen/process_interface.h"
#include "llib/unix/file.h"

// The tune's bytes (resources/make_audiowiz_mid.py makes the same).
std::span<const uint8_t> QMAudioWizardTune();

struct QMAudioWizardSound {
  static constexpr const char* kFileName = "audiowiz.wav";

  explicit QMAudioWizardSound(const char* cacheFolder);
  // The sound is in the folder already.
  bool IsMade() const;

  LFilePathBuffer folder = {};
  LFilePathBuffer path = {};  // the test sound's place
};

// Renders the tune into the folder's test sound. Completed: the file is there, whole.
// Stopped or failed: nothing new is left, neither in the folder nor among the temporary
// files, and a failure told the interface why.
LProcessResult Process(LProcessInterface& progress, QMAudioWizardSound& sound);

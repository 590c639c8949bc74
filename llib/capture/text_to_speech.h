// Text spoken into a WAVE file by espeak-ng: the program gets an argument vector and the
// text on its standard input, so no text can change what runs. It writes into a work file
// beside the target, which takes the target's place only when the speech is complete.
#pragma once

#include <string>

#include "llib/gen/process_interface.h"

inline constexpr char kLTTSProgram[] = "espeak-ng";
inline constexpr char kLTTSMissingProgram[] = "Text to speech needs the espeak-ng program.";
inline constexpr char kLTTSFailed[] = "The text could not be spoken.";

struct LTTS {
  std::string text;      // UTF-8
  std::string wavePath;  // replaced only by complete speech
};

// True when espeak-ng is on PATH.
bool LTTSIsAvailable();

// 0 when the file holds the speech; 1 stopped and 2 failed (the error set), the target
// untouched and no work file left either way. An empty text fails.
LProcessResult Process(LProcessInterface& process, const LTTS& speech);

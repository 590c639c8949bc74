// The message shown when a sound file cannot be opened: the failed source's error code
// gives the text, which the file's extension may replace by one that names the format's
// own trouble (a missing codec, a decoder program that failed, an encrypted dictation).
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/media/sound_source.h"

// Sets the text through SetError; auxiliaryPath is the file a decoder program wrote for
// the opener. 0.
int ProcessGenSourceGetError(LProcessInterface& progress, const LSoundSource& failed, const char* path,
                             const char* auxiliaryPath);

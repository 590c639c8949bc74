// Readers of sound file formats that live beside the opener of sound files rather than in
// it (MP3, GSM, VOC, MOH, dictation formats) register an opener for their extension here.
// Until one is registered the opener sends such files on to its library decoders.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/media/sound_source.h"

// Fills source from path; tempPath is the opener's temporary WAVE file for readers that
// decode into one (empty for the direct readers). 0 opened, 1 stopped, 2 failed with
// the failed source in source.
using LSoundFileOpener = LProcessResult (*)(LSoundSource& source, const char* path, const char* tempPath,
                                            LProcessInterface& progress);

// Registers (or, with null, removes) the opener of a lower-case extension with its dot;
// safe from any thread.
void LSoundFileSetOpener(const char* extension, LSoundFileOpener opener);
// Null when none is registered.
LSoundFileOpener LSoundFileGetOpener(const char* extension);

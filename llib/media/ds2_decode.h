// DS2 dictations decoded into a temporary file of headerless 16-bit mono samples.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/media/sound_source.h"
#include "llib/unix/file.h"

struct LDS2DecodeData {
  const char* inputPath;
  LFilePathBuffer outputPath = {};  // filled by Process
  int sampleRate = 0;               // filled by Process
};

// 0 when at least one data block was decoded, else 2 with no file left behind. A mode
// that cannot be decoded says so on status line 0.
LProcessResult Process(LProcessInterface& progress, LDS2DecodeData& job);

// The decoded samples as a source that deletes its file when released (error 2 when
// nothing could be decoded).
LSoundSource LDS2OpenSource(LProcessInterface& progress, const char* path);

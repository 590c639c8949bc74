// Dart voice recorder files: TrueSpeech audio behind a 1024-byte header, copied behind a
// WAVE header that declares the coding so that a library decoder can play it.
#pragma once

#include "llib/gen/process_interface.h"

struct LPCDartDecode {
  const char* inputPath;
  const char* outputPath;  // the WAVE file to write
};

// 0 written, 1 stopped (the output is removed), 2 the input cannot be opened (no output).
LProcessResult Process(LProcessInterface& progress, const LPCDartDecode& job);

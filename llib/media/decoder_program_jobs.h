// The jobs that decode dictation formats with decoder programs: QCP (the "qcpread"
// program, which writes a WAVE file beside a copy of the input) and AMR (the "amrread2"
// program, which writes headerless 16-bit mono samples). No Debian program stands for
// either, so both end with 2 unless a test installs one; a program that is not installed
// runs nothing and touches no file.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/unix/file.h"

struct LQCPToWaveData {
  const char* sourcePath;
  LFilePathBuffer outputPath = {};  // the WAVE file, filled by the job
};

struct LAMRDecode {
  const char* sourcePath;
  const char* outputPath;
};

// 0 decoded, 1 stopped, 2 failed; on failure no output is left.
LProcessResult Process(LProcessInterface& progress, LQCPToWaveData& job);
LProcessResult Process(LProcessInterface& progress, const LAMRDecode& job);

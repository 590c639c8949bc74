// RCA voice recorder files share ".voc" with Creative voice files; the downloadable
// decoder program "vocread" turns them into WAVE files.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/unix/file.h"

struct LRCAVOCDecodeData {
  const char* inputPath;
  LFilePathBuffer outputPath = {};  // the WAVE file, filled by the job
};

// The run's 0, 1 or 2; 2 also when the decoder is not installed. Only the WAVE output
// (when the decoder wrote one) is left behind.
LProcessResult Process(LProcessInterface& progress, LRCAVOCDecodeData& job);

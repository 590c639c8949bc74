// LProcessCopyFile: one file copied to another path as a long operation, in blocks of
// 32768 bytes with a stop request honoured before each block and the progress reported
// after it. The copy is written beside the destination and takes its place only once
// every byte is in, so a stopped or failed copy leaves a file already at the destination
// as it was. Callers show it with ProcessRunAsDialog (llib/gui/process_dialog.h).
#pragma once

#include "llib/gen/process_interface.h"

// The paths are not copied: they must outlive the job.
class LProcessCopyFile {
public:
  LProcessCopyFile(const char* sourcePath, const char* destinationPath)
      : source(sourcePath), destination(destinationPath) {}

  const char* source;
  const char* destination;
};

// Status line 0 "Copy File", line 1 the destination's file name. 0 when the destination
// holds the source's bytes and modification time; 1 when stopped; 2 when the destination's
// folder is missing, both paths name one file, either file stays locked by another open
// for 1000 ms or cannot be opened, or a read or write comes up short.
LProcessResult Process(LProcessInterface& process, const LProcessCopyFile& copy);

/*
 * Speaks a text by running a program that writes a WAVE work file, then renames that file onto the
 * target. Process checks the text, the program and the folder first, and each later failure or
 * stop passes through one clean-up at the end.
 */
#include "llib/capture/text_to_speech.h"

#include <cstdio>
#include <unistd.h>

#include "llib/gen/string_long.h"
#include "llib/unix/command_line_process.h"
#include "llib/unix/file.h"

namespace {

// The smallest WAVE file that holds a sample: a header of 44 bytes and more.
constexpr uint64_t kEmptyWaveSize = 44;

}  // namespace

bool LTTSIsAvailable() {
  LStringLongTemplate<char> path;
  return FindProgramOnPath(kLTTSProgram, path);
}

LProcessResult Process(LProcessInterface& process, const LTTS& speech) {
  if (speech.text.find_first_not_of(" \t\r\n") == std::string::npos) {
    process.SetError(kLTTSFailed);
    return kLProcessFailed;
  }
  LStringLongTemplate<char> program;
  if (!FindProgramOnPath(kLTTSProgram, program)) {
    process.SetError(kLTTSMissingProgram);
    return kLProcessFailed;
  }
  LFilePathBuffer folder, work;
  // The work file lies in the target's folder, so the rename below stays within one file system
  // and replaces the target in one step.
  if (!LFile::_GetFolderFromPath(folder, speech.wavePath.c_str()) || !LFile::GetTempFilePath(folder, work, ".wav")) {
    process.SetError(kLTTSFailed);
    return kLProcessFailed;
  }
  process.SetProgressIndeterminateOn();
  // -b 1: the text is UTF-8.
  const char* argv[] = {program.GetString(), "--stdin", "-b", "1", "-w", work, nullptr};
  int exitCode = -1;
  LProcessResult result = ProcessRunCommandLineProcessWithInput(process, argv, kLWaitForever, exitCode, speech.text);
  process.SetProgressIndeterminateOff();
  // Exit code 0 is not enough: a file of 44 bytes is a bare header and fails, one of 46 bytes
  // passes.
  if (result == kLProcessCompleted && (exitCode != 0 || LFile::GetFileSizeBytes64(work) <= kEmptyWaveSize))
    result = kLProcessFailed;
  if (result == kLProcessCompleted && rename(work, speech.wavePath.c_str()) != 0)
    result = kLProcessFailed;
  // A stopped run loses its work file too, but no error is set for it here.
  if (result != kLProcessCompleted) {
    unlink(work);
    if (result == kLProcessFailed) process.SetError(kLTTSFailed);
  }
  return result;
}

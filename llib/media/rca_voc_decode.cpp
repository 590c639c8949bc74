/*
 * Runs the external decoder on a temporary copy of the input and reports the path of the WAVE file
 * through the job.
 */
#include "llib/media/rca_voc_decode.h"

#include <unistd.h>

#include <string>

#include "llib/sys/components.h"
#include "llib/unix/command_line_process.h"

LProcessResult Process(LProcessInterface& progress, LRCAVOCDecodeData& job) {
  // Emptied first, so that an early failure leaves no path behind.
  job.outputPath[0] = 0;
  LFilePathBuffer name;
  LFile::_GetFileFromPath(name, job.inputPath);
  progress.SetStatus("Decoding RCA VOC file", 0);
  progress.SetStatus(name, 1);
  LFilePathBuffer program;
  if (!LComponentIsComponentInstalled("vocread", program)) return kLProcessFailed;
  LFilePathBuffer copy;
  if (!LFile::GetTempFilePathWithExt(copy, ".voc")) return kLProcessFailed;
  if (!LFile::CopyFile(job.inputPath, copy)) {
    unlink(copy);
    return kLProcessFailed;
  }
  std::string output(copy);
  // Replaces the four characters of the extension asked for above: /tmp/a.voc gives /tmp/a.wav. No
  // argument names the output.
  output.replace(output.size() - 4, 4, ".wav");
  snprintf(job.outputPath, sizeof job.outputPath, "%s", output.c_str());
  // The paths go to the program as arguments of their own: no command line to quote.
  const char* argv[] = {program, "-w", copy, nullptr};
  int exitCode = 0;
  progress.SetProgressIndeterminateOn();
  LProcessResult result = ProcessRunCommandLineProcessWithExitCode(progress, argv, 0xFFFFFFFFu, exitCode);
  progress.SetProgressIndeterminateOff();
  unlink(copy);
  // The path stays in the job after the file is removed, so callers must go by the result.
  if (result != kLProcessCompleted) unlink(job.outputPath);
  return result;
}

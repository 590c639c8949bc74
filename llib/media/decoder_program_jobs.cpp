/*
 * Decodes QCP and AMR recordings by running an external program for each. Both Process overloads
 * show the file name, look up the program and hand it to Run, which turns the exit status into a
 * job result; after any result but completed they remove the output. The QCP job works on a
 * temporary copy, the AMR job on the caller's own paths.
 */
#include "llib/media/decoder_program_jobs.h"

#include <unistd.h>

#include "llib/sys/components.h"
#include "llib/unix/command_line_process.h"

namespace {

// 0 only when the program exited with status 0.
LProcessResult Run(LProcessInterface& progress, const char* const* argv) {
  progress.SetProgressIndeterminateOn();
  int exitCode = -1;
  LProcessResult result = ProcessRunCommandLineProcessWithExitCode(progress, argv, kLWaitForever, exitCode);
  progress.SetProgressIndeterminateOff();
  // A program that finished with status 5 becomes kLProcessFailed, while a stopped run keeps its
  // own result. Starting exitCode at -1 makes a status that was never set count as a failure.
  return result == kLProcessCompleted && exitCode != 0 ? kLProcessFailed : result;
}

void ShowFileName(LProcessInterface& progress, const char* title, const char* path) {
  progress.SetStatus(title, 0);
  LFilePathBuffer name;
  LFile::_GetFileFromPath(name, path);
  progress.SetStatus(name, 1);
}

}  // namespace

LProcessResult Process(LProcessInterface& progress, LQCPToWaveData& job) {
  job.outputPath[0] = 0;
  ShowFileName(progress, "Decoding QCP File", job.sourcePath);
  LFilePathBuffer program, copy;
  if (!LComponentGetPathDownload(progress, "qcpread", program)) return kLProcessFailed;
  if (!LFile::GetTempFilePathWithExt(copy, ".qcp")) return kLProcessFailed;
  // The program is given no output name, so the WAVE path is derived from the copy's: x.qcp gives
  // x.wav.
  if (!LFile::CopyFile(job.sourcePath, copy) || !LFile::_ApplyNewFileExtension(job.outputPath, copy, ".wav")) {
    unlink(copy);
    job.outputPath[0] = 0;
    return kLProcessFailed;
  }
  const char* argv[] = {program, copy, nullptr};
  LProcessResult result = Run(progress, argv);
  unlink(copy);
  if (result != kLProcessCompleted) unlink(job.outputPath);
  return result;
}

LProcessResult Process(LProcessInterface& progress, const LAMRDecode& job) {
  ShowFileName(progress, "Decoding AMR file", job.sourcePath);
  LFilePathBuffer program;
  if (!LComponentGetPathDownload(progress, "amrread2", program)) return kLProcessFailed;
  // Both strings must outlive Run, because argv holds only pointers into them.
  const std::string source = LCommandLinePathArgument(job.sourcePath), output = LCommandLinePathArgument(job.outputPath);
  const char* argv[] = {program, source.c_str(), output.c_str(), nullptr};
  LProcessResult result = Run(progress, argv);
  if (result != kLProcessCompleted) unlink(job.outputPath);
  return result;
}

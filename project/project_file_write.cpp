/*
 * Runs one save: names the file in the status, passes the text to an atomic writer and lets the
 * transfer's result decide between commit and abandon.
 */
#include "project/project_file_write.h"

#include "llib/unix/atomic_file_writer.h"
#include "llib/unix/file.h"
#include "llib/unix/process_file_transfer.h"

LProcessResult Process(LProcessInterface& process, QMProjectFileWrite& data) {
  const char* path = data.path.GetString();
  LFilePathBuffer file;
  if (!LFile::_GetFileFromPath(file, path)) file[0] = 0;
  process.SetStatusF(0, "Saving %s", file);
  LAtomicFileWriter out;
  LProcessResult result = kLProcessFailed;
  if (*path && out.Open(path)) {
    result = LProcessFileWrite(process, out, data.text.GetString(), data.text.GetLength());
    if (result == kLProcessCompleted && !out.Commit()) result = kLProcessFailed;
  }
  if (result != kLProcessCompleted) out.Abandon();
  // An empty path and a failed open, write or commit all end here; a stop sets no error.
  if (result == kLProcessFailed) process.SetError("Could not save the project file.");
  return result;
}

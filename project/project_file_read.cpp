#include "project/project_file_read.h"

#include <sys/stat.h>

#include <cstring>

#include "llib/unix/file.h"
#include "llib/unix/free_heap_size.h"
#include "llib/unix/open_file.h"
#include "llib/unix/process_file_transfer.h"
#include "project/project_text_lines.h"

LProcessResult Process(LProcessInterface& process, QMProjectFileRead& data) {
  data.text = "";
  data.version = -1;
  const char* path = data.path.GetString();
  LFilePathBuffer file;
  if (!LFile::_GetFileFromPath(file, path)) file[0] = 0;
  process.SetStatusF(0, "Loading %s", file);

  LFilePathBuffer extension;
  if (!LFile::_GetFileExtensionFromPath(extension, path) || std::strcmp(extension, ".qmj") != 0) {
    process.SetError("Couldn't open a project file.\nNot a valid Qumara project file.");
    return kLProcessFailed;
  }
  // Looked at before it is opened: opening a named pipe would wait for a writer.
  struct stat st = {};
  if (stat(path, &st) != 0) {
    process.SetError("Could not find the project file.");
    return kLProcessFailed;
  }
  if (!S_ISREG(st.st_mode)) {
    process.SetError("The project file is not a regular file.");
    return kLProcessFailed;
  }
  LReadFile in(path);
  if (!in.IsOpen()) {
    process.SetError("Could not find the project file.");
    return kLProcessFailed;
  }
  uint64_t size = in.GetFileSizeBytes64();
  if (size >= 0xFFFFFFFFull || size >= LMemoryGetFreeHeapSize()) {
    process.SetError("The file format is not supported.");
    return kLProcessFailed;
  }
  // A file that does not start as a project file is refused before its body is read: a
  // huge one would otherwise be held whole in memory only to be refused.
  static constexpr char kHeader[] = "version=";
  char head[sizeof kHeader - 1];
  if (in._ReadAt(0, head, sizeof head) != sizeof head || std::memcmp(head, kHeader, sizeof head) != 0) {
    process.SetError("The file provided is not a valid Qumara project file.");
    return kLProcessFailed;
  }
  data.text.GrowToSize(uint32_t(size) + 1);
  char* buffer = data.text.GetBuffer();
  LProcessResult read = LProcessFileRead(process, in, buffer, size_t(size));
  if (read != kLProcessCompleted) {
    data.text = "";
    if (read == kLProcessStopped) return kLProcessStopped;
    process.SetError("Could not read the project file.");
    return kLProcessFailed;
  }
  buffer[size] = 0;
  // A zero byte inside ends the text there, as it ends every reading of it.
  data.text.UpdateLength();

  int version = 0;
  if (!QMParseHeaderCount(data.text.GetString(), "version=", version)) {
    process.SetError("The file provided is not a valid Qumara project file.");
    return kLProcessFailed;
  }
  data.version = version;
  if (version >= kQMProjectFirstNewerVersion) {
    process.SetError("This version of the project file is not supported.\nTry to update Qumara to the latest version.");
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}

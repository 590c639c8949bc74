// A backup of a project into one folder: every media file that exists is copied into the
// folder (a name another file took already gets " - 1", " - 2", ... before its extension;
// one copy a file, however many clips show it), the clips of the project given point at
// the copies, and the project file is written into the folder with its paths relative to
// it, whole or not at all. The project given is a private copy; the open one is untouched.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "llib/gen/process_interface.h"

class QMProject;

struct QMProcessBackupProjectToFolder {
  QMProcessBackupProjectToFolder(QMProject& project, std::string folder, std::string name)
      : project(project), folder(std::move(folder)), name(std::move(name)) {}

  QMProject& project;
  std::string folder;  // made when missing
  std::string name;    // of the project file, without its extension
  // The free bytes of the folder's drive; the system's answer when not set.
  std::function<uint64_t(const char* folder)> freeSpace;
  // Filled: the project file written, the number of media files copied, the sources that
  // could not be copied (their clips keep their old paths in the project file).
  std::string projectPath;
  int copied = 0;
  std::vector<std::string> failed;
};

// Completed when every existing media file and the project file were written. A file that
// cannot be copied does not stop the others: the project is still written and the result
// is failed, the error listing each such file. Nothing is copied when the media and 1 MiB
// do not fit the drive; when the project file cannot be written none is left there.
LProcessResult Process(LProcessInterface& process, QMProcessBackupProjectToFolder& backup);

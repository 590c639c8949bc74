// A backup of a project into one folder: every media file that exists is copied into the
// folder (a name another file took already gets " - 1", " - 2", ... before its extension;
// one copy a file, however many clips show it), the clips of the project given point at
// the copies, and the project file is written into the folder with its paths relative to
// it, whole or not at all. The project given is a private copy; the open one is untouched.
#pragma once

#include <string>

#include "llib/gen/process_interface.h"

class QMProject;

struct QMProcessBackupProjectToFolder {
  QMProcessBackupProjectToFolder(QMProject& project, std::string folder, std::string name)
      : project(project), folder(std::move(folder)), name(std::move(name)) {}

  QMProject& project;
  std::string folder;  // made when missing
  std::string name;    // of the project file, without its extension
  // Filled: the project file written, the number of media files copied.
  std::string projectPath;
  int copied = 0;
};

// Completed when every existing media file and the project file were written; on a failure
// the message names the file, and no project file names copies that are not there.
LProcessResult Process(LProcessInterface& process, QMProcessBackupProjectToFolder& backup);

// Copying the media files of a backup project (named by paths relative to its folder) from
// one folder tree into another. The relative paths come from the project file, so each one
// is refused unless it names a file below the folder: no absolute path, no empty or ".."
// part, and no link that leads out of either folder.
#pragma once

#include <string>
#include <vector>

// Whether the stored path is a plain relative path below its folder.
bool QMIsSafeBackupRelativePath(const std::string& relative);

struct QMBackupFilesCopy {
  std::string from;  // the backup project's folder
  std::string to;    // the folder it is copied into (made when missing)
  std::vector<std::string> relativePaths;
  // Filled by the copy: the paths refused, the first copy that failed.
  std::vector<std::string> refused;
  std::string failed;
};

// True when every safe path was copied; refused paths are passed over, copying nothing.
bool QMCopyBackupFiles(QMBackupFilesCopy& copy);

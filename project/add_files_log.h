// QMAddFilesLog: the files an import could not add and why ("File does not exist.",
// "Failed to load file."), shown by the caller once the import is done. Import jobs write
// it on their worker threads while the main thread may read it, so it is locked.
#pragma once

#include <string>
#include <vector>

struct QMAddFilesLogEntry {
  std::string path;
  std::string text;
  int code = 0;  // the caller's
};

class QMAddFilesLog {
public:
  QMAddFilesLog() = delete;

  // A path that is logged already is not logged again, whatever its text; paths are
  // compared whole.
  static void AddLogEntry(const char* path, const char* text, int code = 0);
  static bool IsFilePathLogged(const char* path);
  static std::vector<QMAddFilesLogEntry> GetEntries();
  static bool IsEmpty();
  static void Clear();
};

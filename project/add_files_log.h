// QMAddFilesLog: the files an import could not add and why ("File does not exist.",
// "Failed to load file."), shown by the caller once the import is done. Import jobs write
// it on their worker threads while the main thread may read it, so it is locked.
#pragma once

#include <string>
#include <vector>

struct QMAddFilesLogEntry {
  std::string path;
  std::string text;
};

class QMAddFilesLog {
public:
  QMAddFilesLog() = delete;

  static void AddLogEntry(const char* path, const char* text);
  static std::vector<QMAddFilesLogEntry> GetEntries();
  static bool IsEmpty();
  static void Clear();
};

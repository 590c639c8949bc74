/*
 * Keeps one list of failed paths for the whole process. Each public method holds the lock for its
 * whole body, and the helper Logged relies on its caller holding it.
 */
#include "project/add_files_log.h"

#include "llib/unix/lock_object.h"

namespace {

struct Log {
  LLockObject lock;
  std::vector<QMAddFilesLogEntry> entries;
};

// Built on first use; C++ makes that initialisation happen once even when several threads arrive
// together.
Log& TheLog() {
  static Log log;
  return log;
}

bool Logged(const Log& log, const std::string& path) {
  for (const QMAddFilesLogEntry& entry : log.entries) {
    if (entry.path == path)
      return true;
  }
  return false;
}

}  // namespace

void QMAddFilesLog::AddLogEntry(const char* path, const char* text, int code) {
  Log& log = TheLog();
  LLockObjectScope hold(log.lock);
  // A null path is kept as an empty one, so a second null or empty path counts as a duplicate.
  std::string kept = path != nullptr ? path : "";
  if (!Logged(log, kept))
    log.entries.push_back({kept, text != nullptr ? text : "", code});
}

bool QMAddFilesLog::IsFilePathLogged(const char* path) {
  Log& log = TheLog();
  LLockObjectScope hold(log.lock);
  return Logged(log, path != nullptr ? path : "");
}

std::vector<QMAddFilesLogEntry> QMAddFilesLog::GetEntries() {
  Log& log = TheLog();
  LLockObjectScope hold(log.lock);
  // The copy is made while the lock is held, so later entries do not touch the caller's list.
  return log.entries;
}

bool QMAddFilesLog::IsEmpty() {
  Log& log = TheLog();
  LLockObjectScope hold(log.lock);
  return log.entries.empty();
}

void QMAddFilesLog::Clear() {
  Log& log = TheLog();
  LLockObjectScope hold(log.lock);
  log.entries.clear();
}

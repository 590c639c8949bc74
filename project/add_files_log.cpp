#include "project/add_files_log.h"

#include "llib/unix/lock_object.h"

namespace {

struct Log {
  LLockObject lock;
  std::vector<QMAddFilesLogEntry> entries;
};

Log& TheLog() {
  static Log log;
  return log;
}

}  // namespace

void QMAddFilesLog::AddLogEntry(const char* path, const char* text) {
  Log& log = TheLog();
  LLockObjectScope hold(log.lock);
  log.entries.push_back({path ? path : "", text ? text : ""});
}

std::vector<QMAddFilesLogEntry> QMAddFilesLog::GetEntries() {
  Log& log = TheLog();
  LLockObjectScope hold(log.lock);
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

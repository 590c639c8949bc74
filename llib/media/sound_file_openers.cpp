/*
 * Keeps a process-wide table from file extension to opener function, with one lock around both
 * registration and lookup.
 */
#include "llib/media/sound_file_openers.h"

#include <mutex>
#include <string>
#include <vector>

namespace {

struct Entry {
  std::string extension;
  LSoundFileOpener opener;
};

// Built on first use, as the table is, so static initialisers elsewhere may register in whatever
// order they run.
std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

}  // namespace

void LSoundFileSetOpener(const char* extension, LSoundFileOpener opener) {
  std::lock_guard<std::mutex> hold(TableLock());
  // Removing first keeps one entry an extension: the latest opener replaces the earlier.
  std::erase_if(Table(), [&](const Entry& e) { return e.extension == extension; });
  if (opener) Table().push_back({extension, opener});
}

LSoundFileOpener LSoundFileGetOpener(const char* extension) {
  std::lock_guard<std::mutex> hold(TableLock());
  for (const Entry& e : Table())
    if (e.extension == extension) return e.opener;
  return nullptr;
}

/*
 * Keeps one list that maps a format tag to its opener, with one mutex held around each change and
 * lookup.
 */
#include "llib/media/wave_format_openers.h"

#include <mutex>
#include <vector>

namespace {

struct Entry {
  uint16_t tag;
  LWaveFormatOpener opener;
};

std::mutex& TableLock() {
  static std::mutex lock;
  return lock;
}

std::vector<Entry>& Table() {
  static std::vector<Entry> table;
  return table;
}

}  // namespace

void LWaveSetFormatOpener(uint16_t formatTag, LWaveFormatOpener opener) {
  std::lock_guard<std::mutex> hold(TableLock());
  std::vector<Entry>& table = Table();
  // Dropping the old entry first keeps at most one per tag, so the lookup can stop at its first
  // match.
  std::erase_if(table, [&](const Entry& e) { return e.tag == formatTag; });
  if (opener) table.push_back({formatTag, opener});
}

LWaveFormatOpener LWaveGetFormatOpener(uint16_t formatTag) {
  std::lock_guard<std::mutex> hold(TableLock());
  for (const Entry& e : Table())
    if (e.tag == formatTag) return e.opener;
  return nullptr;
}

/*
 * Builds one shared, sorted list with a record per font family, from the faces the text engine
 * reports. Iterators and name lookups build it on first use and reuse it until a rebuild is
 * forced. Building happens under one mutex, which also covers the search in LFindInstalledFont.
 */
#include "llib/gui/fonts_installed.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "llib/gen/text_functions.h"
#include "llib/gui/font_lookup.h"
#include "platform/paint/font_faces.h"

LList<LMacFontListable> LFontsInstalledIterator::lFonts;
bool LFontsInstalledIterator::bIsListUpdated = false;

namespace {

// Allocated and never deleted, so the mutex still exists while other static objects are being
// destroyed.
std::mutex& ListMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

bool IsRegular(const char* style) { return tstricmp(style, "Regular") == 0; }

void FillFromFace(LMacFontListable& record, uint32_t id) {
  record.fontId = id;
  record.fondNumber = platform::paint::GetFontFaceFamilyNumber(id);
  LGetMacFontName(record.fullName, id, kLFontNameFull);
  LGetMacFontName(record.postScriptName, id, kLFontNamePostScript);
}

// Callers hold the lock.
void Build(bool force) {
  // The mutex is not recursive, so nothing called from here may go back through CreateList or
  // LFindInstalledFont.
  if (!force && LFontsInstalledIterator::bIsListUpdated) return;
  LFontsInstalledIterator::bIsListUpdated = false;
  LFontsInstalledIterator::lFonts.Clear();
  std::vector<std::unique_ptr<LMacFontListable>> records;
  std::map<std::string, LMacFontListable*> byFamily;
  for (uint32_t id : platform::paint::ListFontFaces()) {
    char family[260], style[260];
    // Faces without a family name, or whose family begins with a dot, are left out.
    if (!LGetMacFontName(family, id, kLFontNameFamily) || family[0] == '.') continue;
    LGetMacFontName(style, id, kLFontNameStyle);
    auto found = byFamily.find(family);
    if (found != byFamily.end()) {
      LMacFontListable& record = *found->second;
      // The first face stands for its family until a Regular one turns up. If Bold comes before
      // Regular, the record is refilled with Regular's id and names; a second Regular changes
      // nothing more.
      if (!record.regular && IsRegular(style)) {
        FillFromFace(record, id);
        record.regular = true;
      }
      record.duplicate = true;
      continue;
    }
    auto record = std::make_unique<LMacFontListable>();
    tstrcpy(record->familyName, family);
    FillFromFace(*record, id);
    record->regular = IsRegular(style);
    byFamily[family] = record.get();
    records.push_back(std::move(record));
  }
  // Sorting waits until all faces are read, because a Regular face can still replace the full name
  // that serves as the key. Case is ignored, and equal names keep the order in which their
  // families were found.
  std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
    return tstricmp(a->fullName, b->fullName) < 0;
  });
  LListIterator<LMacFontListable> last;
  for (auto& record : records) {
    // release() gives up the unique_ptr's ownership, as the list holds the record from here on.
    LMacFontListable* item = record.release();
    LFontsInstalledIterator::lFonts.AddAfter(item, last);
    last = LListIterator<LMacFontListable>(item);
  }
  // An empty result leaves the flag false, so the next call tries again.
  LFontsInstalledIterator::bIsListUpdated = !LFontsInstalledIterator::lFonts.IsEmpty();
}

bool Names(const LMacFontListable& record, const char* name) {
  return tstricmp(record.familyName, name) == 0 || tstricmp(record.fullName, name) == 0 ||
         tstricmp(record.postScriptName, name) == 0;
}

}  // namespace

LFontsInstalledIterator::LFontsInstalledIterator() {
  CreateList(false);
  current_ = lFonts.GetFirst();
}

void LFontsInstalledIterator::CreateList(bool force) {
  std::lock_guard lock(ListMutex());
  Build(force);
}

void LFontsInstalledIterator::Next() {
  // Stepping past the last record leaves current_ null, and further calls do nothing.
  if (current_) current_ = static_cast<const LMacFontListable*>(current_->next);
}

bool LFontsInstalledIterator::operator==(const char* name) const {
  return current_ && name && Names(*current_, name);
}

const LMacFontListable* LFindInstalledFont(const char* name) {
  if (!name || !*name) return nullptr;
  std::lock_guard lock(ListMutex());
  Build(false);
  // When several records match, the first in sorted order wins.
  for (const LMacFontListable& record : LFontsInstalledIterator::lFonts)
    if (Names(record, name)) return &record;
  return nullptr;
}

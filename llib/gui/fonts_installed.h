// The installed fonts as font menus list them: one record (LMacFontListable) per family
// with its full and PostScript names, describing the family's "Regular" face when it has
// one; families whose name begins with '.' are private to the system and left out. The
// list is class-wide, built on first use and sorted by full name; LFontsInstalledIterator
// walks it. A forced rebuild must not run while another thread walks the list.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"

struct LMacFontListable : LListable {
  char familyName[260] = {};
  char fullName[260] = {};
  char postScriptName[260] = {};
  bool duplicate = false;  // a second face of the family was seen
  bool regular = false;    // the record describes the family's "Regular" face
  uint32_t fontId = 0;
  uint32_t fondNumber = 0;
};

class LFontsInstalledIterator {
public:
  // Loads the list without forcing and stands on its first record.
  LFontsInstalledIterator();

  static void CreateList(bool force);

  bool IsValid() const { return bIsListUpdated && current_ != nullptr; }
  void Next();
  const char* GetFontName() const { return current_ ? current_->familyName : ""; }
  const LMacFontListable* Get() const { return current_; }
  // The name equals the record's family, full or PostScript name, ignoring case.
  bool operator==(const char* name) const;

  static LList<LMacFontListable> lFonts;
  static bool bIsListUpdated;

private:
  const LMacFontListable* current_ = nullptr;
};

// The installed record one of whose names equals the name, ignoring case; null for none.
const LMacFontListable* LFindInstalledFont(const char* name);

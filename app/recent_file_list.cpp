/*
 * Keeps ten paths, the latest first, in the user settings and shows them as a submenu. Adding,
 * opening and filling a menu read the settings afresh, so the object holds no copy of the list
 * that could go stale. A chosen entry goes to the window to be opened and, on success, is added
 * again, which moves it to the top and rebuilds the submenu. Until a window is bound, adding still
 * stores paths but builds no menu.
 */
#include "app/recent_file_list.h"

#include <cstdio>

#include "app/main_window.h"
#include "llib/gen/string_long.h"
#include "llib/gui/popup_menu.h"
#include "llib/sys/sandbox_bookmarks.h"
#include "llib/sys/settings_store.h"

namespace {

std::string KeyOf(int index) { return "File" + std::to_string(index); }

// Entry 3 goes under "File3" and its bookmark under "RecentFileListFile3". The bookmark name
// carries the index, so a path that moves needs it written again.
void StoreEntry(int index, const std::string& path) {
  std::string key = KeyOf(index);
  LUserSettingSetString(LRecentFileList::kSection, key.c_str(), path.c_str());
  if (!path.empty()) {
    std::string bookmark = std::string(LRecentFileList::kSection) + key;
    LSandboxBookmarkManager::AddFilePathToSettings(path.c_str(), false, bookmark.c_str());
  }
}

}  // namespace

// Defined here, where LPopupMenu is a complete type: unique_ptr must be able to delete it, and the
// header only declares it.
LRecentFileList::LRecentFileList() = default;
LRecentFileList::~LRecentFileList() = default;

std::vector<std::string> LRecentFileList::Entries() {
  std::vector<std::string> entries;
  for (int i = 0; i < kEntries; ++i) {
    LStringLongTemplate<char> path;
    LUserSettingGetString(kSection, KeyOf(i).c_str(), "", path);
    entries.emplace_back(path.GetString());
  }
  return entries;
}

void LRecentFileList::RecentFileListInit(LMainWindow& window) { window_ = &window; }

void LRecentFileList::RecentFileListPopulate(LPopupMenu& menu) const {
  bool any = false;
  std::vector<std::string> entries = Entries();
  for (int i = 0; i < kEntries; ++i) {
    // A gap keeps its number: with only entries 0 and 3 set, the items are 9050 and 9053.
    if (entries[i].empty()) continue;
    menu.AppendMenuItem(kFirstCommand + i, entries[i].c_str());
    any = true;
  }
  if (!any) menu.AppendMenuItem(kNoneCommand, "No recent files", false);
}

void LRecentFileList::RecentFileListLoad() {
  if (window_ == nullptr) return;
  auto menu = std::make_unique<LPopupMenu>();
  RecentFileListPopulate(*menu);
  window_->MenuItemSubMenuSetContents(kMenuCommand, menu.get());
  // The bar holds the new menu now; the old one may go.
  menu_ = std::move(menu);
}

void LRecentFileList::RecentFileListAdd(const char* path) {
  if (path == nullptr || *path == '\0') return;
  std::vector<std::string> entries = Entries();
  // The slot that is overwritten: where the path was found, or else the last, whose entry drops
  // out. With the path found at 4, entries 0 to 3 move to 1 to 4, and 5 to 9 stay.
  int k = kEntries - 1;
  for (int i = 0; i < kEntries; ++i) {
    if (entries[i] == path) {
      if (i == 0) return;
      k = i;
      break;
    }
  }
  for (int j = k; j >= 1; --j) StoreEntry(j, entries[j - 1]);
  StoreEntry(0, path);
  RecentFileListLoad();
}

void LRecentFileList::EvRecentFileOpen(int index) {
  if (index < 0 || index >= kEntries) return;
  std::string path = Entries()[index];
  if (path.empty()) return;
  if (window_ != nullptr && window_->EvRecentFileOpen(path.c_str())) RecentFileListAdd(path.c_str());
}

/*
 * Holds the granted paths in memory and mirrors those given a settings key into the current user's
 * preferences. The static calls forward to the one instance, where adding a path asks the entitled
 * folder first and the item lists next. Create reads the list of keys and turns each key's stored
 * path back into an item, dropping keys that lead nowhere; Destroy writes the list again and
 * synchronizes. The list and the value under each key are separate entries, so a change to one has
 * to keep the other in step.
 */
#include "llib/sys/sandbox_bookmarks.h"

#include <algorithm>
#include <cstring>

#include "llib/sys/settings_domain.h"
#include "llib/unix/file.h"

namespace {

LSandboxBookmarkManager* gInstance = nullptr;

// Lives apart from the instance, so it can be set before Create and keeps its value after Destroy.
std::string& EntitledFolder() {
  static std::string folder = "/";
  return folder;
}

platform::sys::PreferencesDomain& Defaults() { return LSettingsGetDomain(kLSettingsCurrentUser); }

// The list of keys is kept as one text, a key a line, so a key is one line of text.
bool IsUsableKey(const char* key) {
  return key != nullptr && LSettingsIsValidKey(key) && std::strchr(key, '\n') == nullptr;
}

// Inside: the folder itself, or below it at a separator.
bool IsInside(const std::string& path, const std::string& folder) {
  if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
  // For folder "/a/b" the character at index 4 decides: "/a/b/c" has a separator there, "/a/bc"
  // does not. A folder ending in '/', such as the root, already has its separator in the matched
  // prefix.
  return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

}  // namespace

// ---- Item ----

bool LSandboxBookmarkItem::StartAccessingSecurityScopedResource() {
  // No scope to enter: a granted path is reached through its permissions alone.
  accessing = true;
  return accessing;
}

bool LSandboxBookmarkItem::StopAccessingSecurityScopedResource() {
  accessing = false;
  return true;
}

bool LSandboxBookmarkItem::AddKey(const std::string& key) {
  if (std::find(keys.begin(), keys.end(), key) != keys.end()) return false;
  keys.push_back(key);
  return true;
}

// ---- The process store ----

void LSandboxBookmarkManager::Create() {
  // The constructor loads the kept grants before gInstance is assigned, so code on the loading
  // path can't use the static calls that need the instance. A second Create keeps the present
  // instance.
  if (gInstance == nullptr) gInstance = new LSandboxBookmarkManager();
}

void LSandboxBookmarkManager::Destroy() {
  delete gInstance;
  gInstance = nullptr;
}

LSandboxBookmarkManager* LSandboxBookmarkManager::Get() { return gInstance; }

LSandboxBookmarkManager::LSandboxBookmarkManager() { InstanceLoadBookmarksFromFile(); }

LSandboxBookmarkManager::~LSandboxBookmarkManager() {
  // StoreKeys only changes the domain; the Synchronize after it is what writes out a key list that
  // is still pending.
  StoreKeys();
  Defaults().Synchronize();
}

bool LSandboxBookmarkManager::AddFilePath(const char* path, bool flag, bool store, const char* key) {
  if (path == nullptr || *path == 0) return false;
  if (gInstance == nullptr) return IsAccessAllowedByEntitlement(path);
  // InstanceAddFilePath takes store before flag, the reverse of this method; both are bool, so the
  // compiler would not notice a swap.
  return gInstance->InstanceAddFilePath(path, store, flag, key);
}

bool LSandboxBookmarkManager::AddFilePathToSettings(const char* path, bool, const char* key) {
  if (path == nullptr || *path == 0) return false;
  if (gInstance == nullptr) return IsAccessAllowedByEntitlement(path);
  return gInstance->InstanceAddFilePathToSettings(path, key);
}

void LSandboxBookmarkManager::Retain(const char* path) {
  if (gInstance == nullptr) return;
  // A path without an item, as one inside the entitled folder, is passed over.
  if (LSandboxBookmarkItem* item = gInstance->InstanceGetBookmark(path)) ++item->retainCount;
}

void LSandboxBookmarkManager::Release(const char* path) {
  if (gInstance == nullptr || path == nullptr) return;
  Items& list = gInstance->ListOf(path);
  for (auto it = list.begin(); it != list.end(); ++it) {
    LSandboxBookmarkItem& item = **it;
    if (item.path != path) continue;
    // The count stops at zero, so an item that was never retained goes at its first Release. Only
    // the item is erased: its settings key and path stay, and a later run loads them again.
    if (item.retainCount > 0) --item.retainCount;
    if (item.retainCount == 0) list.erase(it);
    return;
  }
}

bool LSandboxBookmarkManager::StopAccessingSecurityScopedResource(const char* path) {
  if (gInstance == nullptr || path == nullptr) return false;
  // Both lists are searched, so the result does not depend on what the path is on disk now.
  for (Items* list : {&gInstance->files_, &gInstance->folders_}) {
    for (auto& item : *list) {
      if (item->accessing && item->path == path) return item->StopAccessingSecurityScopedResource();
    }
  }
  return false;
}

bool LSandboxBookmarkManager::IsAccessAllowedByEntitlement(const char* path, bool) {
  // A relative path is refused even when the entitled folder is "/".
  return path != nullptr && *path == '/' && IsInside(path, EntitledFolder());
}

void LSandboxBookmarkManager::SetEntitledFolder(const char* folder) {
  // Null or relative text falls back to "/". Trailing separators are cut, "/a/b//" to "/a/b", but
  // the root keeps its only one.
  std::string text = folder != nullptr && *folder == '/' ? folder : "/";
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  EntitledFolder() = text;
}

LSandboxBookmarkManager::Items& LSandboxBookmarkManager::ListOf(const char* path) {
  // The disk is asked on each call; whatever is not a folder, a save target not yet written
  // included, belongs to the files.
  return LFile::IsFolder(path) ? folders_ : files_;
}

LSandboxBookmarkItem* LSandboxBookmarkManager::InstanceGetBookmark(const char* path) {
  if (path == nullptr) return nullptr;
  // Paths differ by letter case on this system's file systems: only the same path matches.
  for (auto& item : ListOf(path)) {
    if (item->path == path) return item.get();
  }
  return nullptr;
}

LSandboxBookmarkItem* LSandboxBookmarkManager::InstanceGetParentBookmark(const char* path) {
  if (path == nullptr) return nullptr;
  // With nested folders granted, the one nearest the front of the list wins, which need not be the
  // deepest.
  for (auto& item : folders_) {
    if (IsInside(path, item->path)) return item.get();
  }
  return nullptr;
}

bool LSandboxBookmarkManager::InstanceAddFilePath(const char* path, bool store, bool flag, const char* key) {
  if (path == nullptr || *path == 0) return false;
  if (IsAccessAllowedByEntitlement(path)) return true;
  // A repeated grant leaves the item as it is, flag and keys included;
  // InstanceAddFilePathToSettings is the way to add a key later.
  if (InstanceGetBookmark(path) != nullptr) return true;
  auto item = std::make_unique<LSandboxBookmarkItem>(path);
  if (!item->StartAccessingSecurityScopedResource()) return false;
  item->flag = flag;
  // The reference outlives the move below, since only the owning pointer moves and the item stays
  // where it is on the heap.
  LSandboxBookmarkItem& added = *item;
  Items& list = ListOf(path);
  list.insert(list.begin(), std::move(item));
  // The key is listed only after its path was saved. If saving fails the grant still holds for
  // this run, and the result is true.
  if (store && IsUsableKey(key) && InstanceSaveBookmarkToFile(added, key)) {
    InstanceAddKey(key);
    added.AddKey(key);
  }
  return true;
}

bool LSandboxBookmarkManager::InstanceAddFilePathToSettings(const char* path, const char* key) {
  if (path == nullptr || *path == 0) return false;
  if (IsAccessAllowedByEntitlement(path)) return true;
  LSandboxBookmarkItem* item = InstanceGetBookmark(path);
  if (item == nullptr || !IsUsableKey(key) || !InstanceSaveBookmarkToFile(*item, key)) return false;
  item->AddKey(key);
  InstanceAddKey(key);
  return true;
}

bool LSandboxBookmarkManager::InstanceSaveBookmarkToFile(LSandboxBookmarkItem& item, const std::string& key) {
  Defaults().Set(key, item.path);
  if (!Defaults().Synchronize()) return false;
  // Set only once the write succeeded, because InstanceSaveBookmarksToFile rewrites just the items
  // marked stored.
  item.stored = true;
  return true;
}

void LSandboxBookmarkManager::InstanceSaveBookmarksToFile(bool files) {
  for (auto& item : files ? files_ : folders_) {
    if (!item->stored) continue;
    for (const std::string& key : item->keys) Defaults().Set(key, item->path);
  }
  Defaults().Synchronize();
}

void LSandboxBookmarkManager::InstanceAddKey(const std::string& key) {
  if (std::find(keys_.begin(), keys_.end(), key) != keys_.end()) return;
  keys_.push_back(key);
  StoreKeys();
}

void LSandboxBookmarkManager::StoreKeys() {
  std::string text;
  for (const std::string& key : keys_) text += key + "\n";
  // No grant kept, no entry: a desktop without a sandbox never writes one.
  if (text.empty())
    Defaults().Remove(kKeysKey);
  else
    Defaults().Set(kKeysKey, text);
}

void LSandboxBookmarkManager::DropKey(const std::string& key) {
  std::erase(keys_, key);
  StoreKeys();
  Defaults().Remove(key);
  Defaults().Synchronize();
}

void LSandboxBookmarkManager::InstanceLoadBookmarksFromFile() {
  std::string text;
  if (Defaults().Get(kKeysKey, &text)) {
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string key = text.substr(start, end - start);
      // Repeated keys are taken once; a last line without a newline still counts, as end then
      // falls on the text's size.
      if (IsUsableKey(key.c_str()) && std::find(keys_.begin(), keys_.end(), key) == keys_.end())
        keys_.push_back(key);
      start = end + 1;
    }
  }
  bool anyChanged = false;
  // DropKey erases from keys_ during the loop, so the loop has to walk a copy.
  const std::vector<std::string> keys = keys_;
  for (const std::string& key : keys) {
    bool changed = false;
    InstanceLoadBookmark(key, changed);
    anyChanged = anyChanged || changed;
  }
  if (anyChanged) {
    InstanceSaveBookmarksToFile(true);
    InstanceSaveBookmarksToFile(false);
  }
}

bool LSandboxBookmarkManager::InstanceLoadBookmark(const std::string& key, bool& changed) {
  changed = false;
  std::string path;
  if (!Defaults().Get(key, &path) || path.empty()) {
    DropKey(key);
    return false;
  }
  // A location that is gone, or a text that names none, is no grant any more.
  if (path.front() != '/' || path.find('\0') != std::string::npos ||
      (!LFile::IsFile(path.c_str()) && !LFile::IsFolder(path.c_str()))) {
    changed = true;
    DropKey(key);
    return false;
  }
  // One location kept under several keys is one item with those keys.
  if (LSandboxBookmarkItem* known = InstanceGetBookmark(path.c_str())) {
    known->AddKey(key);
    return true;
  }
  auto item = std::make_unique<LSandboxBookmarkItem>(path);
  item->AddKey(key);
  if (!item->StartAccessingSecurityScopedResource()) return false;
  item->stored = true;
  Items& list = ListOf(path.c_str());
  // Keys load in list order, each new item going to the front, so files kept under A and then B
  // end up as B, A.
  list.insert(list.begin(), std::move(item));
  return true;
}

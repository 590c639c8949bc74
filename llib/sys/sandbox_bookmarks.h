// LSandboxBookmarkManager: the process's record of the locations the user granted it (in a
// file panel, by a drop, by opening a file), files and folders apart, newest first. A
// location the program may reach anyway (inside its entitled folder) needs no grant. Some
// grants are kept across runs under settings keys that the callers name; the keys in use
// are listed under "SECURITY_BOOKMARK_KEYS". On a desktop without an application sandbox
// the entitled folder is the whole file system, so every grant answers true at once and
// nothing is kept; a bookmark here is the location's plain path. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

// One granted location.
class LSandboxBookmarkItem {
public:
  explicit LSandboxBookmarkItem(std::string path) : path(std::move(path)) {}
  ~LSandboxBookmarkItem() { StopAccessingSecurityScopedResource(); }

  // Answer whether access is on afterwards / off afterwards.
  bool StartAccessingSecurityScopedResource();
  bool StopAccessingSecurityScopedResource();
  // False when the key is already there.
  bool AddKey(const std::string& key);

  std::string path;
  bool accessing = false;
  // True for folders and save targets, false for files chosen for reading.
  bool flag = true;
  // A bookmark of it is kept under keys.
  bool stored = false;
  std::vector<std::string> keys;
  // How many projects refer to it.
  int retainCount = 0;
};

class LSandboxBookmarkManager {
public:
  static constexpr const char* kKeysKey = "SECURITY_BOOKMARK_KEYS";

  static void Create();
  static void Destroy();
  // Null outside Create and Destroy.
  static LSandboxBookmarkManager* Get();

  // flag: a folder or a save target; store: keep the grant under the settings key. Without
  // a store only what the entitlement allows is granted.
  static bool AddFilePath(const char* path, bool flag, bool store, const char* key);
  // Keeps an earlier grant under the key; false for a location never granted.
  static bool AddFilePathToSettings(const char* path, bool unused, const char* key);
  static void Retain(const char* path);
  // An item no project refers to any more is forgotten.
  static void Release(const char* path);
  // False when no item of the path is accessing.
  static bool StopAccessingSecurityScopedResource(const char* path);
  // True for a path inside the entitled folder (at a separator: /a/bc is not inside /a/b).
  static bool IsAccessAllowedByEntitlement(const char* path, bool unused = false);
  // The folder reachable without grants; "/" (the default) is every path.
  static void SetEntitledFolder(const char* folder);

  bool InstanceAddFilePath(const char* path, bool store, bool flag, const char* key);
  bool InstanceAddFilePathToSettings(const char* path, const char* key);
  // The item of exactly this path, in the list its kind selects; null when none.
  LSandboxBookmarkItem* InstanceGetBookmark(const char* path);
  // The first folder item holding the path (the folder itself or below it at a separator).
  LSandboxBookmarkItem* InstanceGetParentBookmark(const char* path);
  void InstanceLoadBookmarksFromFile();
  // Writes again the kept bookmarks of the file list (true) or the folder list.
  void InstanceSaveBookmarksToFile(bool files);

  const std::vector<std::string>& GetKeys() const { return keys_; }
  size_t GetFileCount() const { return files_.size(); }
  size_t GetFolderCount() const { return folders_.size(); }

  LSandboxBookmarkManager(const LSandboxBookmarkManager&) = delete;
  LSandboxBookmarkManager& operator=(const LSandboxBookmarkManager&) = delete;
  ~LSandboxBookmarkManager();

private:
  using Items = std::vector<std::unique_ptr<LSandboxBookmarkItem>>;
  LSandboxBookmarkManager();

  Items& ListOf(const char* path);
  // False when the key held nothing usable (and is dropped); changed: it was dropped for
  // a location that is gone.
  bool InstanceLoadBookmark(const std::string& key, bool& changed);
  bool InstanceSaveBookmarkToFile(LSandboxBookmarkItem& item, const std::string& key);
  void InstanceAddKey(const std::string& key);
  void DropKey(const std::string& key);
  void StoreKeys();

  Items files_;
  Items folders_;
  std::vector<std::string> keys_;
};

// LSandboxDocumentBookmarkManager: a project's record of the media files it may open, and
// of its documents, one per slot (slot 0 the project file, slot 1 the autosave file). On a
// sandboxed desktop each file's access is switched on and off; Linux has no application
// sandbox, so the record keeps the same state (recorded, access on or off) for the callers
// that rely on it, and opening a file never depends on it.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

class LSandboxDocumentBookmarkManager {
public:
  explicit LSandboxDocumentBookmarkManager(int slots);
  LSandboxDocumentBookmarkManager(const LSandboxDocumentBookmarkManager&) = delete;
  LSandboxDocumentBookmarkManager& operator=(const LSandboxDocumentBookmarkManager&) = delete;

  int GetSlotCount() const { return int(documents_.size()); }
  // Replaces the slot's document; false for a slot out of range, a null path, or the same
  // file again (the same path, letter case aside, and the same creation time).
  bool SetDocument(const char* path, int slot);
  bool HasDocument(int slot) const;
  // "" when the slot has none.
  const char* GetDocument(int slot) const;

  // Records a file with its access on (what resolving a stored bookmark does).
  void AddFile(const char* path);
  // Forgets every file; with the flag their access is also stopped (nothing to stop here).
  void DeleteAllFiles(bool stopAccess);
  void EnableAllFiles(bool enable);
  // False for a path that is not recorded.
  bool EnableFile(const char* path, bool enable);
  bool IsFileRecorded(const char* path) const;
  bool IsFileEnabled(const char* path) const;
  size_t GetFileCount() const { return files_.size(); }

private:
  struct Document {
    std::string path;
    long created = 0;
  };
  std::vector<Document> documents_;
  std::unordered_map<std::string, bool> files_;
};

// The program's file choice panels: pick a folder, a file to open, several files, or where
// to save. Each starts in a remembered folder (the Desktop for none), offers the named
// choices of a filter list (file_types.h), and on OK gives the path, moves the remembered
// folder there and registers the path with the bookmark store. Cancel, and a chosen path too
// long for a path buffer (refused with a message), change nothing.
#pragma once

#include <string>
#include <vector>

#include "llib/gui/file_panel_modal.h"
#include "llib/gui/window.h"
#include "llib/unix/file.h"

struct LBrowseFolderFlags {
  bool allowCreatingFolders = true;
};

class LFileBrowse {
public:
  // The chosen files of a multiple choice; empty at first.
  class BrowseMultiplePaths {
  public:
    class Iterator {
    public:
      explicit Iterator(const BrowseMultiplePaths& holder)
          : count_(int(holder.paths_.size())), list_(count_ > 0 ? &holder.paths_ : nullptr) {}
      bool IsValid() const { return index_ < count_; }
      void Next() { ++index_; }
      // False when the iterator is not on a path.
      bool GetFilePath(LFilePathBuffer& out) const;

    private:
      int index_ = 0;
      int count_;
      const std::vector<std::string>* list_;
    };

  private:
    friend class LFileBrowse;
    std::vector<std::string> paths_;
  };

  static bool BrowseFolder(LWindow* window, LFilePathBuffer& path, const char* title, LBrowseFolderFlags flags,
                           const char* unused);
  static bool BrowseFolder(LWindow* window, LFilePathBuffer& path, const char* title, const char* unused) {
    return BrowseFolder(window, path, title, LBrowseFolderFlags{}, unused);
  }
  // filterIndex: the filter's choice shown first, from 0 (the first when none).
  static bool BrowseReadFilePath(LWindow* window, LFilePathBuffer& result, const char* title, LFilePathBuffer& folder,
                                 const char* filter, const char* unused1 = nullptr, const char* unused2 = nullptr,
                                 int* filterIndex = nullptr);
  static bool BrowseMultipleReadFiles(LWindow* window, BrowseMultiplePaths& paths, const char* title,
                                      LFilePathBuffer& folder, const char* filter, const char* unused1 = nullptr,
                                      const char* unused2 = nullptr, int* filterIndex = nullptr);
  // The panel proposes the name that result holds (none when empty). Only the default
  // extension and the filter's are allowed; false when the chosen folder does not exist.
  static bool BrowseSaveFilePathOverwrite(LWindow* window, LFilePathBuffer& result, const char* title,
                                          LFilePathBuffer& folder, const char* filter, const char* defaultExtension,
                                          int& unused);
  static bool BrowseSaveFilePathOverwrite(LWindow* window, LFilePathBuffer& result, const char* title,
                                          LFilePathBuffer& folder, const char* filter, const char* defaultExtension) {
    int unused = 0;
    return BrowseSaveFilePathOverwrite(window, result, title, folder, filter, defaultExtension, unused);
  }
};

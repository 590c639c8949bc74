// The desktop's open and save panels, run application-modal over a window: a title, a start
// folder, one file, several files or a folder, folder creation, the named type choices (none:
// every file), and for a save panel the proposed name, the extension of a name without one
// and whether other extensions are refused. Qt's own dialog, so every desktop and every test
// sees the same panel. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

enum class FilePanelKind { kOpenFile, kOpenFiles, kOpenFolder, kSave };

// A choice of the panel's type list, shown as "name (*.a *.b)"; no extensions: every file.
struct FileFilter {
  std::string name;
  std::vector<std::string> types;  // extensions without the dot
};

struct FilePanelOptions {
  FilePanelKind kind = FilePanelKind::kOpenFile;
  std::string title;
  std::string folder;
  std::string fileName;  // a save panel's proposed name
  bool canCreateFolders = true;
  std::vector<FileFilter> filters;
  size_t selectedFilter = 0;  // the choice shown first
  std::string defaultType;    // a save's extension for a name without one
  bool allowsOtherTypes = true;
};

// 1 on OK with the chosen paths, 0 on Cancel. A save panel that refuses other types (those
// of no filter, nor the default type) gives a name without an extension the default type,
// and keeps itself open for a name with another.
int RunFilePanel(const FilePanelOptions& options, Window* parent, std::vector<std::string>& chosen);

}  // namespace platform::ui

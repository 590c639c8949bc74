// The desktop's open and save panels, run application-modal over a window: a title, a start
// folder, one file, several files or a folder, folder creation, the allowed extensions (none:
// every file), and for a save panel whether other extensions are refused. Qt's own dialog,
// so every desktop and every test sees the same panel. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

enum class FilePanelKind { kOpenFile, kOpenFiles, kOpenFolder, kSave };

struct FilePanelOptions {
  FilePanelKind kind = FilePanelKind::kOpenFile;
  std::string title;
  std::string folder;
  bool canCreateFolders = true;
  std::vector<std::string> types;  // extensions without the dot; the first is a save's default
  bool allowsOtherTypes = true;
};

// 1 on OK with the chosen paths, 0 on Cancel. A save panel that refuses other types gives a
// name without an extension the first type, and keeps itself open for a name with another.
int RunFilePanel(const FilePanelOptions& options, Window* parent, std::vector<std::string>& chosen);

}  // namespace platform::ui

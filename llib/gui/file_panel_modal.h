// LFilePanelModal: an open or save panel run as the window layer's modal dialog: while it
// is up the program cannot be quit and the menu bar is off, as for any modal window.
#pragma once

#include <string>
#include <vector>

#include "llib/gui/window.h"
#include "platform/ui/file_panel.h"

class LFilePanelModal {
public:
  explicit LFilePanelModal(platform::ui::FilePanelOptions options) : options_(std::move(options)) {}
  // 1 when the user confirmed.
  int Open(LWindow* parent);
  bool HasRun() const { return ran_; }
  const std::vector<std::string>& GetChosenPaths() const { return chosen_; }

private:
  platform::ui::FilePanelOptions options_;
  std::vector<std::string> chosen_;
  int answer_ = 0;
  bool ran_ = false;
};

// The welcome dialog ("Welcome to Qumara"): four large buttons (new project, open project,
// video tutorials, getting started guide) and, when there are recent projects
// ("RecentFileList"/"File0".."File9"), a list of them to open, remove or forget. It answers
// the user's choice; the main window acts on it.
#pragma once

#include <cstdint>
#include <string>

#include "llib/gui/cool_button_container.h"
#include "llib/gui/dialog.h"
#include "llib/gui/list_view_hover_handler.h"
#include "llib/gui/mac_key_dialog.h"
#include "llib/gui/paint_background.h"

class QMWelcomeDlg : public LMacKeyDialog<LDialog>,
                     public LPaintBackgroundCustom,
                     public LCoolButtonContainer,
                     public LListviewMouseHoverHandler {
public:
  enum Choice : int32_t { kSkipped = 0, kNewProject = 1, kOpenProject = 2, kVideoTutorials = 3, kGettingStarted = 4 };
  enum : int {
    kShowAtStart = 3000,
    kSkip = 3001,
    kNewProjectButton = 3002,
    kOpenProjectButton = 3003,
    kTutorialsButton = 3004,
    kGuideButton = 3005,
    kRecentList = 3006,
    kOpen = 3007,
    kRemove = 3008,
    kRemoveAll = 3009,
    kListDoubleClick = 4000,
    kListClick = 4001,
    kListRightClick = 4002,
    kListSelectionChanged = 4003,
  };
  static constexpr int kFooterHeight = 52;

  // The choice; the window is 740 x 400 pixels with recent projects, 400 x 420 without.
  int Open(LWindow& parent);
  // The chosen recent project; empty unless one was opened from the list.
  const std::string& GetRecentFileToOpen() const { return fileToOpen_; }
  bool HasRecent() const { return hasRecent_; }

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override { return true; }
  // Escape and the close button end the dialog with the choice made so far (0).
  bool CmCancel() override { return true; }
  void CmHelp() override;
  void EnableControls() override;
  void PaintBackground(LPaintContext& ctx) override;
  void EvLVMouseHoverRow(int position, int column, LPoint& global) override;
  void EvLVMouseHoverExit() override;

  void RemoveRecentFile(int row);
  void RemoveRecentFiles();

private:
  void AddMenuButton(int id, const char* caption, const char* description, int icon);
  void Choose(int32_t choice);
  void OpenSelected();

  int32_t choice_ = kSkipped;
  std::string fileToOpen_;
  std::string listTip_;
  bool hasRecent_ = false;
  int hoveredRow_ = -1;
};

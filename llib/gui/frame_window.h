// LFrameWindow: the base of the resizable top-level tool windows (export queue, effects,
// subtitles, narration): a resizable window with a toolbar, a key handler and a size
// remembered under its settings name, opened modal or modeless over a parent. It answers
// the commands every tool window shares (closing, the maker's pages, the About box).
#pragma once

#include "llib/gui/key_handler.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/resizable_dialog.h"
#include "llib/gui/tool_bar.h"

// The key handler comes with the resizable dialog's key dialog.
class LFrameWindow : public LResizableDialog, public LToolBar {
public:
  ~LFrameWindow() override;
  // Sizes in character units; the last argument is not used. Nothing when the window
  // exists already.
  bool Open(WindowRef parent, const char* name, int width, int height, int minimumWidth, int minimumHeight,
            int unused = 0);
  // A window that exists already only gets the focus.
  bool OpenModeless(WindowRef parent, const char* name, int width, int height, int minimumWidth, int minimumHeight,
                    int unused = 0);
  void Close(int code) override;
  using LResizableDialog::Close;
  // Stores the size under the settings name; derived windows
  // call it from DestroyDialog.
  void FrameWindowDestroy();
  void DestroyDialog() override { FrameWindowDestroy(); }

  // The client area starts below the toolbar.
  void _LayoutBase(int& x, int& y, int& width, int& height) override;
  virtual void SetToolBar(LWindow& host, const ToolBarItem* items, unsigned long count, const LKeyToCommandMap* keys,
                          unsigned long keyCount);
  // The window's own menu bar, built from the table (LMenuItem entries) with the key map's
  // shortcuts, then the items every tool window has: Close ends File, and a Help menu.
  // Items answer the window's menu-item operations below by command id.
  virtual void SetMenu(const LMenuItem* items, int count, const LKeyToCommandMap* keys,
                       int keyCount);
  platform::ui::Menu* GetMenuBar() const { return menuBar_; }
  using LWindow::CheckMenuItem;
  void EnableMenuItem(int id, bool enable) override;
  void CheckMenuItem(int id, bool on) override;
  virtual int EvMouseWheelMsg(int, int, int) { return 0; }
  virtual int EvMouseHWheelMsg(int, int, int) { return 0; }

  // True when the command is one of the shared ones.
  bool CommandBase(int command, int code);
  void CmHelpAbout();

  const char* GetSettingsName() const { return settingsName_; }
  // The About box lives with the program's shell, which sets this.
  static void (*aboutBoxHook)(LWindow& over);

  static constexpr int kCommandClose = 801;

private:
  bool Prepare(WindowRef parent, const char* name, int width, int height, int minimumWidth, int minimumHeight);

  void AddStandardMenuItems();
  void RemoveMenuBar();

  const char* settingsName_ = "";
  platform::ui::Menu* menuBar_ = nullptr;
};

// Unless the section already holds "X": a rectangle 80 % of the window's frame, centred in
// it, stored as "X", "Y", "Width" and "Height" of the section.
void QMCenterFrameWindowToParentDefault(WindowRef window, const char* section);
// Adds the screen position of the window's content (or of the control) to both corners.
void QMClientToScreen(WindowRef window, RECT& rect);
void QMClientToScreen(WindowRef window, ControlRef control, RECT& rect);

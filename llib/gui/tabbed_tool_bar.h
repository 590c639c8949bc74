// LTabbedToolBar: the main window's toolbar: named tabs across the top and, below them, the
// command buttons of the current tab, painted in one 85-pixel pane. A tab click switches
// the buttons; a button click sends its command to the window as a menu item would;
// drop-down parts post a second command that opens a menu; buttons that do not fit go
// into the chevron's menu. Built once from the window's static table; one more tab holds
// the buttons the user picked ("TabbedToolBar"/"Items"). The window keeps the toolbar as
// a base; the work is done by LTabbedToolBarPrivate. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "llib/gui/key_handler.h"
#include "llib/gui/tool_bar.h"

class LWindow;
class LTabbedToolBarPrivate;

// One row of the window's tab table; the table ends with a row whose caption is null.
struct LTabbedToolBarTab {
  uint16_t command = 0;
  const char* caption = nullptr;
  const LToolBar::ToolBarItem* items = nullptr;
  int32_t count = 0;
  int32_t reserved = 0;
};

// A toolbar item with the drop-down command its right part posts.
struct LToolBarItem : LToolBar::ToolBarItem {
  LToolBarItem() = default;
  explicit LToolBarItem(const LToolBar::ToolBarItem& item) : LToolBar::ToolBarItem(item) {
    ownsLabel = ownsHelpText = false;
  }
  uint16_t dropdownCommand = 0;
};

// The help button's key, pointed at the toolbar's control.
struct LTabbedToolbarKeyToCommandMapList {
  LKeyToCommandMap entries[1] = {{LKey(0x3002F), 0}};
};

class LTabbedToolBar {
public:
  static constexpr int kHeight = 26 + 59;
  static constexpr int kCustomiseCommand = 95;

  LTabbedToolBar();
  virtual ~LTabbedToolBar();
  LTabbedToolBar(const LTabbedToolBar&) = delete;
  LTabbedToolBar& operator=(const LTabbedToolBar&) = delete;

  void TabbedToolBarInit(LWindow& window, const LTabbedToolBarTab* tabs, const LKeyToCommandMap* keys, int keyCount,
                         int id);
  void TabbedToolBarLayout(int& y, int width, int height);
  int GetCurrentTab() const;
  void EnableToolBarItem(int command, bool enable);
  void HideToolBarItem(int command, bool hide);
  bool IsToolBarItemEnabled(int command) const;
  void SetToolBarItemCheck(int command, bool check);
  void SetToolBarItemImage(int command, int image);
  void SetToolBarItemText(int command, const char* text);
  void HandleToolBarItemDropdown(LWindow& window, int command, int dropdownCommand);
  void TabbedToolBarTipSet(int tab, const char* text);
  void TabbedToolBarBubbleTipRun(int command, const char* title, const char* text);
  bool GetTabbedToolBarControlBounds(int command, int& x, int& y, int& width, int& height) const;
  int CustomTabAdd(int command, const char* name);
  void CustomTabUpdate();
  void CustomTabEdit();
  void ShareLinkBarShow();
  void ShareLinkBarHide();

  LTabbedToolBarPrivate& GetTabbedToolBarPrivate() const { return *private_; }
  // The toolbar a window stored ('nQMD'/'wtab'), or null.
  static LTabbedToolBar* GetTabbedToolBarProperty(WindowRef window);

private:
  std::unique_ptr<LTabbedToolBarPrivate> private_;
};

// LToolBar: a window's toolbar built from a static table of items. Items are addressed by
// command: pressing one sends its command to the window like a menu command. Drop-down
// items are split buttons whose arrow sends a second command (typically one that opens a
// menu under the item); they draw disabled while a modal window, a progress window or an
// alert is up over their window. Whether the toolbar is shown is remembered per toolbar
// name, and the user's arrangement is reset whenever the window's table has changed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/gen/string_long.h"
#include "llib/gui/gui_geometry.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/window.h"

struct LKeyToCommandMap;
namespace platform::ui {
class Toolbar;
}

class LToolBar {
public:
  struct ToolBarItem {
    uint8_t type = 0;
    uint32_t command = 0;
    int image = 0;
    const char* identifier = nullptr;
    const char* label = "";
    const char* helpText = "";
    bool ownsLabel = false;
    bool ownsHelpText = false;
  };

  // The kinds the toolbar tells apart by type.
  static bool IsLeftOut(int type) { return type == 2; }
  static bool IsSplitDropdown(int type) { return type == 3 || type == 9 || type == 15; }
  static bool IsWholeDropdown(int type) { return type == 14; }
  static bool IsDropdown(int type) { return IsSplitDropdown(type) || IsWholeDropdown(type); }
  static bool IsGroup(int type) { return type == 7 || type == 12; }
  static bool IsCheck(int type) { return type == 8 || type == 13 || type == 15; }
  static bool MayHaveSystemIcon(int type) { return type == 4 || type == 11; }
  static bool IsFlexibleSpace(const ToolBarItem& item) { return item.type == 5 && item.identifier == nullptr; }
  static bool IsSeparator(const ToolBarItem& item) { return item.type == 6 && item.identifier == nullptr; }
  static bool IsFixedSpace(const ToolBarItem& item) { return item.identifier == nullptr && item.command == 1; }

  struct DropdownToolBarItem {
    ToolBarItem* item = nullptr;
    int dropdownCommand = 0;
    LGuiImage normal, selected, disabled;
    bool enabled = true;
    bool enabledByWindow = true;
    bool pressed = false;
    bool tracking = false;
    bool menuPart = false;
  };

  static constexpr int kDropdownWidth = 53;
  static constexpr int kWholeDropdownWidth = 49;
  static constexpr int kDropdownHeight = 40;
  static constexpr int kArrowWidth = 14;

  LToolBar();
  virtual ~LToolBar();
  LToolBar(const LToolBar&) = delete;
  LToolBar& operator=(const LToolBar&) = delete;

  void SetToolBarName(const char* name);
  void SetToolBar(LWindow& window, const ToolBarItem* table, unsigned long count, const LKeyToCommandMap* keys,
                  unsigned long keyCount);
  void SetToolBarWithHelp(LWindow& window, const ToolBarItem* table, unsigned long count,
                          const LKeyToCommandMap* keys, unsigned long keyCount);
  void ShowToolBar(bool show);
  void StoreToolbarState(bool shown);
  void EnableToolBarItem(unsigned long command, bool enable);
  void SetToolBarItemCheck(unsigned long command, bool check);
  void SetToolBarItemIcon(unsigned long command, const char* iconName);
  void SetToolBarItemImage(unsigned long command, int image);
  void HideToolBarItem(unsigned long command);
  bool GetToolBarItemBounds(unsigned long command, RECT& rect) const;
  void HandleToolBarItemDropdown(LWindow& window, int command, int dropdownCommand);
  static void UpdateDropdownItems(WindowRef window, bool enable);
  // 0 without a toolbar (or while it is hidden, when it takes no room), 64 with drop-down
  // items, else 56.
  static int GetToolBarHeight(WindowRef window);

  void GetKnownItemList(LStringLongTemplate<char>& list) const;
  std::vector<std::string> GetDefaultIdentifiers() const;
  std::vector<std::string> GetAllowedIdentifiers() const;
  std::vector<std::string> GetSelectableIdentifiers() const;
  void ResetToolBarItems();
  void UpdateToolBar();
  void CreateToolBar(LWindow& window);
  void AddToolBarItems(const ToolBarItem* table, unsigned long count, const LKeyToCommandMap* keys,
                       unsigned long keyCount);
  void ToolBarInit() {}
  void ToolBarResize() {}
  static ToolBarItem* GetItemByCommandId(const std::vector<ToolBarItem*>& items, unsigned long command,
                                         size_t* index);

  const char* GetToolBarName() const { return name_; }
  const char* GetToolBarIdentifier() const { return identifier_; }
  platform::ui::Toolbar* GetNativeToolBar() const { return toolbar_.get(); }
  const std::vector<ToolBarItem*>& GetItems() const { return items_; }
  DropdownToolBarItem* GetDropdown(unsigned long command) const;
  // "<toolbar identifier>.<identifier>".
  std::string NativeIdentifier(const ToolBarItem& item) const;
  // The toolbar stored on the window, or null.
  static LToolBar* GetToolBarProperty(WindowRef window);

private:
  void CreateItem(ToolBarItem& item);
  void CreateDropdownItem(ToolBarItem& item);
  void DropdownHit(DropdownToolBarItem& state, bool menuPart);
  bool IsDropdownDrawnEnabled(const DropdownToolBarItem& state) const;

  bool anyItemSelected_ = false;
  LWindow* window_ = nullptr;
  std::vector<ToolBarItem*> items_;
  char name_[260] = {};
  char identifier_[260] = {};
  std::unique_ptr<platform::ui::Toolbar> toolbar_;
  std::vector<std::unique_ptr<DropdownToolBarItem>> dropdowns_;
};

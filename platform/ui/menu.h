// Menus of the stand-in: items with a text, a command number, a mark, a shortcut shown as
// text and an enabled state, separators and submenus. A menu pops up at a point of the
// screen and is an event target: it is told when it opens, when the user points at an
// item and when it closes; the chosen item's command then goes to it as a command from a
// menu, and on to the window with the keyboard focus. Shortcuts are only shown: keys reach
// the program's key map, never a shortcut of Qt's own. The application's menu bar is one
// such menu whose items hold the menus of the bar. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/paint/picture.h"
#include "platform/ui/event_target.h"
#include "platform/ui/geometry.h"

namespace platform::ui {

enum class MenuMark { kNone, kCheck, kDiamond };

class Menu : public EventTarget {
public:
  struct Native;

  static Menu* Create();
  static bool IsValid(const Menu* menu);
  // Dismisses the menu when it is up; submenus of its items are not disposed with it.
  void Dispose();

  void SetTitle(const std::string& title);
  std::string GetTitle() const;
  // A disabled menu shows all its items disabled.
  void SetEnabled(bool enabled);
  bool IsEnabled() const;

  // Items count from 1; an index out of range changes nothing and reads as empty.
  int GetItemCount() const;
  // The new item's index.
  int AppendItem(const std::string& text, uint32_t command);
  int AppendSeparator(uint32_t command = 0);
  // After the item at afterIndex (0: first); the new item's index.
  int InsertItem(int afterIndex, const std::string& text, uint32_t command, bool separator = false);
  void DeleteItem(int index);
  void DeleteAllItems();
  // The first item with the command; 0 when none.
  int FindItem(uint32_t command) const;
  bool IsSeparator(int index) const;
  void SetItemText(int index, const std::string& text);
  std::string GetItemText(int index) const;
  uint32_t GetItemCommand(int index) const;
  void SetItemEnabled(int index, bool enabled);
  bool IsItemEnabled(int index) const;
  void SetItemMark(int index, MenuMark mark);
  MenuMark GetItemMark(int index) const;
  void SetItemShortcutText(int index, const std::string& text);
  std::string GetItemShortcutText(int index) const;
  // A small picture shown before the item's text; a null picture takes it away.
  void SetItemPicture(int index, const paint::Picture& picture);
  paint::Picture GetItemPicture(int index) const;  // null when none
  void SetItemSubmenu(int index, Menu* submenu);
  Menu* GetItemSubmenu(int index) const;  // null when none or gone

  // Shows the menu with its top-left corner at the screen point, no item chosen yet, and
  // returns when it has closed: the chosen item's command (sent as above first), 0 when
  // the menu was dismissed. A menu asked to pop up while another is up dismisses that one.
  uint32_t PopUp(Point screenPoint);
  // The width the menu takes on the screen.
  int GetWidth() const;
  // The menu that is up now, and dismissing it as the user would; nothing when none.
  static Menu* GetShownMenu();
  static void CancelTracking();

  Native& GetNative() const { return *native_; }

protected:
  EventTarget* PropagationParent() const override;

private:
  Menu();
  ~Menu() override;

  std::unique_ptr<Native> native_;
};

// The application's menu bar: its items' submenus are the menus of the bar.
Menu& MenuBar();

// Where the mouse is on the screen.
Point GetMouseScreenPosition();

}  // namespace platform::ui

// LListViewDropDownHandler: the mix-in of a window whose list has cells that are pop-up
// menus. A column with a menu shows it in every cell: the window fills the menu when a cell
// is shown and hears of the choice.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "llib/gui/data_browser.h"
#include "llib/gui/window.h"

class LListView;

class LListViewDropDownHandler {
public:
  virtual ~LListViewDropDownHandler();
  void LVDropDownInit(LWindow& window, int id);
  void LVDropDownDestroy();
  // Column 0 to 11 shows a menu from now on.
  void LVDropDownSetMenu(int column, bool on);
  bool HasMenu(int column) const { return column >= 0 && column < 12 && menus_[column].has_value(); }
  // While the window fills the menu being shown.
  void LVDropDownAddString(const char* text);

  virtual void EvLVDropDownFill(int /*id*/, int /*column*/, int /*position*/) {}
  virtual void EvLVDropDownChosen(int /*id*/, int /*position*/, int /*column*/, int /*index*/, const char* /*text*/) {}
  virtual void EvLVDropDownChosen2(int /*id*/, int /*column*/, int /*index*/, const char* /*text*/) {}

  // The list's data for a cell of a column with a menu.
  bool DropDownCell(LListView& list, uint32_t item, int column, LDataBrowser::Cell& cell, bool set);

private:
  std::optional<std::vector<std::string>> menus_[12];
  std::vector<std::string>* shown_ = nullptr;
  ControlRef control_ = nullptr;
};

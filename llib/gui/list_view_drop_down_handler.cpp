/*
 * Serves list cells that show a pop-up menu, with one optional vector of strings for each column.
 * DropDownCell works in two directions: with set false it has the window fill the column's menu
 * and selects the entry equal to the cell's text; with set true it writes the chosen entry into
 * the row and reports it.
 */
#include "llib/gui/list_view_drop_down_handler.h"

#include "llib/gui/list_view.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/view.h"

LListViewDropDownHandler::~LListViewDropDownHandler() { LVDropDownDestroy(); }

void LListViewDropDownHandler::LVDropDownInit(LWindow& window, int id) {
  ControlRef control = window.FindControlHandle(id);
  if (control == nullptr)
    return;
  control_ = control;
  control->SetProperty(kLPropertyCreator, kLTagListDropDownHandler, reinterpret_cast<intptr_t>(this));
}

void LListViewDropDownHandler::LVDropDownDestroy() {
  if (platform::ui::View::IsValid(control_) &&
      control_->GetPropertyOr(kLPropertyCreator, kLTagListDropDownHandler, 0) == reinterpret_cast<intptr_t>(this))
    control_->RemoveProperty(kLPropertyCreator, kLTagListDropDownHandler);
  control_ = nullptr;
}

void LListViewDropDownHandler::LVDropDownSetMenu(int column, bool on) {
  if (column < 0 || column >= 12)
    return;
  // Turning on a menu that is already on keeps its strings.
  if (on && !menus_[column])
    menus_[column].emplace();
  else if (!on)
    menus_[column].reset();
}

void LListViewDropDownHandler::LVDropDownAddString(const char* text) {
  if (shown_ != nullptr && text != nullptr)
    shown_->emplace_back(text);
}

bool LListViewDropDownHandler::DropDownCell(LListView& list, uint32_t item, int column, LDataBrowser::Cell& cell,
                                            bool set) {
  if (!HasMenu(column))
    return false;
  int id = LWindow::_GetControlID(list.GetControl());
  int position = list.GetIndexFromID(item);
  std::vector<std::string>& menu = *menus_[column];
  if (!set) {
    // LVDropDownAddString writes through this pointer, so strings added outside the fill event are
    // dropped.
    shown_ = &menu;
    menu.clear();
    EvLVDropDownFill(id, column, position);
    shown_ = nullptr;
    std::string text = list._GetString(item, column);
    // Values count from 1, and 0 means no match yet: with the menu "a", "b" and the text "b" the
    // value becomes 2. A text that matches nothing selects the first entry, and an empty menu gets
    // the text itself as its one entry.
    cell.value = 0;
    for (size_t i = 0; i < menu.size() && cell.value == 0; ++i)
      if (menu[i] == text)
        cell.value = int(i) + 1;
    if (cell.value == 0 && !menu.empty())
      cell.value = 1;
    if (menu.empty() && !text.empty()) {
      menu.push_back(text);
      cell.value = 1;
    }
    cell.text = LVDisplayText(text.c_str());
    cell.menu = menu;
    return true;
  }
  int d = cell.value;
  // A value outside the menu changes nothing but still counts as handled.
  if (d < 1 || size_t(d) > menu.size())
    return true;
  list.SelectOnly(position);
  // Copied, so the text stays valid if the calls below cause the menu to be filled again.
  std::string chosen = menu[size_t(d) - 1];
  list._SetString(item, column, chosen.c_str());
  EvLVDropDownChosen(id, position, column, d - 1, chosen.c_str());
  EvLVDropDownChosen2(id, column, d - 1, chosen.c_str());
  return true;
}

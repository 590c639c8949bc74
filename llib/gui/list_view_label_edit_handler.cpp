/*
 * Follows the in-place edit of a list cell from start to end. HdlLVStartLabelEdit remembers the
 * cell with its text and turns the menus off; HdlLVEndLabelEdit turns them on, puts the old text
 * back and hands the typed one to the window. Between the two, an editPosition of 0 or more marks
 * the edit as open.
 */
#include "llib/gui/list_view_label_edit_handler.h"

#include "llib/gen/utf8_text.h"
#include "llib/gui/list_view.h"
#include "llib/gui/main_menu.h"
#include "llib/gui/window_codes.h"
#include "platform/ui/view.h"

LListViewLabelEditHandler::~LListViewLabelEditHandler() { LVLabelEditDestroy(); }

void LListViewLabelEditHandler::LVLabelEditInit(LWindow& window, int id) {
  ControlRef control = window.FindControlHandle(id);
  if (control == nullptr)
    return;
  control_ = control;
  control->SetProperty(kLPropertyCreator, kLTagListLabelEditHandler, reinterpret_cast<intptr_t>(this));
}

void LListViewLabelEditHandler::LVLabelEditDestroy() {
  if (platform::ui::View::IsValid(control_) &&
      control_->GetPropertyOr(kLPropertyCreator, kLTagListLabelEditHandler, 0) == reinterpret_cast<intptr_t>(this))
    control_->RemoveProperty(kLPropertyCreator, kLTagListLabelEditHandler);
  // An edit still open when the handler goes would otherwise leave the menus off.
  if (IsEditing()) {
    editPosition = -1;
    LMainMenu::EnableMenus();
  }
  control_ = nullptr;
}

void LListViewLabelEditHandler::HdlLVStartLabelEdit(ControlRef control, int position, int column) {
  LListView* list = LListView::GetListView(control);
  if (list == nullptr || position < 0)
    return;
  // A second start without an end keeps the menus counted once.
  if (!IsEditing())
    LMainMenu::DisableMenus();
  editPosition = position;
  editColumn = column;
  const char* text = list->GetString(position, column);
  oldText.assign(text, LUTF8CutLength(text, std::strlen(text), kLVMaxCellText));
  EvLVStartLabelEdit(LWindow::_GetControlID(control), column, position);
}

void LListViewLabelEditHandler::HdlLVEndLabelEdit(ControlRef control) {
  if (!IsEditing())
    return;
  LMainMenu::EnableMenus();
  int position = editPosition;
  // Cleared before the list is looked up, so the edit has ended even when the list is gone.
  editPosition = -1;
  LListView* list = LListView::GetListView(control);
  if (list == nullptr)
    return;
  // The typed text is copied before SetString puts the old one back into the cell.
  std::string text = list->GetString(position, editColumn);
  list->SetString(position, editColumn, oldText.c_str());
  list->UpdateItem(position, editColumn);
  int id = LWindow::_GetControlID(control);
  EvLVEndLabelEdit(id, position, editColumn, text.c_str());
  if (text != oldText)
    EvLVLabelChanged(id, text.c_str());
}

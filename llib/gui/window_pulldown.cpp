// Pull-down lists: a pop-up button that owns its menu. Items are counted without the
// separators between them; the menu's positions count them. Each item carries a number of
// data; a numeric list takes digits only; choosing an item runs the list's command.
#include <cstdlib>
#include <string>

#include "llib/gui/control_text.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;
namespace ui = platform::ui;

namespace {

constexpr int kTextSize = LStringShortTemplate<char>::kSize;

ControlRef PullDown(LWindow& window, int id) { return window._FindControlOfKind(id, ui::kViewKindPopupButton); }

bool IsDigitsOnly(const char* text) {
  if (text == nullptr || *text == 0)
    return false;
  for (const char* p = text; *p != 0; ++p) {
    if (*p < '0' || *p > '9')
      return false;
  }
  return true;
}

// The menu position (1-based item) of a list index; 0 for none.
int MenuItemOfIndex(ControlRef control, int index) {
  if (index < 0)
    return 0;
  int item = LWindow::ShiftMenuIndex(control, index, true) + 1;
  return item <= control->GetMenuItemCount() ? item : 0;
}

EventStatus PullDownMenuHandler(ControlRef control, Event& event) {
  LWindow* window = LWindow::GetControlParent(control);
  if (window == nullptr)
    return EventStatus::kNotHandled;
  intptr_t item = 0;
  event.GetParameter(ui::kEventParamMenuItemIndex, ui::kTypeMenuItemIndex, &item);
  if (event.GetClass() == ui::kEventClassControl) {
    window->SetFocusHasChangedToControl(control);
    return EventStatus::kNotHandled;
  }
  if (event.GetClass() == ui::kEventClassMouse) {
    if (control->IsMenuItemSeparator(static_cast<int>(item)))
      return EventStatus::kNotHandled;
    LWindow::CheckAndHandleControlEvent(kLNotifyPullDownPress, control);
    if (View::IsValid(control)) {
      LWindow::_RedrawControl(control);
      window->EnableControls();
    }
    return EventStatus::kNotHandled;
  }
  switch (event.GetKind()) {
    case ui::kEventMenuTargetItem:
      LWindow::bIsUsingPopupMenu = true;
      if (!control->IsMenuItemSeparator(static_cast<int>(item)))
        control->SetProperty(kLPropertyCreator, kLTagPullDownTarget, item);
      break;
    case ui::kEventMenuOpening:
      window->_BubbleTipHideAndClearFocus();
      break;
    case ui::kEventMenuClosed: {
      LWindow::bIsUsingPopupMenu = false;
      intptr_t target = control->GetPropertyOr(kLPropertyCreator, kLTagPullDownTarget, 0);
      if (target != 0) {
        control->SetValue(static_cast<int32_t>(target));
        LWindow::CheckAndHandleControlEvent(kLNotifyPullDownChosen, control);
      }
      if (View::IsValid(control)) {
        LWindow::_RedrawControl(control);
        window->EnableControls();
      }
      break;
    }
    default:
      break;
  }
  return EventStatus::kNotHandled;
}

}  // namespace

int LWindow::ShiftMenuIndex(ControlRef control, int index, bool toMenu) {
  if (!View::IsValid(control) || control->GetKind() != ui::kViewKindPopupButton)
    return index;
  int count = control->GetMenuItemCount();
  int answer = index;
  for (int position = 0; position <= index && position < count; ++position) {
    if (!control->IsMenuItemSeparator(position + 1))
      continue;
    if (toMenu) {
      ++answer;
      ++index;
    } else {
      --answer;
    }
  }
  return answer;
}

ControlRef LWindow::AddPullDownList(int id, int x, int y, int width, int height) {
  ControlRef control = _CreateControl(ui::kViewKindPopupButton, id, x, y, width, height < 1 ? 20 : height);
  if (control == nullptr)
    return nullptr;
  control->SetMaximum(1);
  PDLInit(id);
  return control;
}

ControlRef LWindow::AddPullDownList(int id) { return AddPullDownList(id, NextPlacementX(), -300, 500, 0); }

void LWindow::PDLInit(int id) {
  ControlRef control = PullDown(*this, id);
  if (control == nullptr || control->HasProperty(kLPropertyCreator, kLTagPullDownInit))
    return;
  control->InstallHandler({{ui::kEventClassControl, ui::kEventControlClick},
                           {ui::kEventClassMouse, ui::kEventMouseDown},
                           {ui::kEventClassMenu, ui::kEventMenuTargetItem},
                           {ui::kEventClassMenu, ui::kEventMenuOpening},
                           {ui::kEventClassMenu, ui::kEventMenuClosed}},
                          [control](Event& event) { return PullDownMenuHandler(control, event); });
  control->SetProperty(kLPropertyCreator, kLTagPullDownInit, 1);
  HandleControlEvent(kLNotifyPullDownChosen, id, id);
}

bool LWindow::PDLIsInitCalled(int id) {
  ControlRef control = FindControlHandle(id);
  return control != nullptr && control->GetPropertyOr(kLPropertyCreator, kLTagPullDownInit, 0) != 0;
}

void LWindow::PDLClear(int id) {
  if (ControlRef control = PullDown(*this, id)) {
    int32_t value = control->GetValue();
    control->DeleteAllMenuItems();
    control->SetValue(value);
  }
}

int LWindow::PDLAddString(int id, const char* text) {
  ControlRef control = PullDown(*this, id);
  if (control == nullptr)
    return -1;
  if (control->GetPropertyOr(kLPropertyCreator, kLTagPullDownNumeric, 0) != 0 && !IsDigitsOnly(text))
    return -1;
  bool wasEmpty = control->GetMenuItemCount() == 0;
  control->AppendMenuItem(LValidUTF8Prefix(text));
  int count = control->GetMenuItemCount();
  control->SetMaximum(count + 1);
  if (wasEmpty)
    PDLSetCurSel(id, 0);
  return ShiftMenuIndex(control, count - 1, false);
}

int LWindow::PDLAddString(int id, const char* text, intptr_t data) {
  int index = PDLAddString(id, text);
  if (index >= 0)
    PDLSetItemData(id, index, data);
  return index;
}

void LWindow::PDLFill(int id, const char* const* texts) {
  for (; texts != nullptr && *texts != nullptr; ++texts)
    PDLAddString(id, *texts);
}

void LWindow::PDLAddSeparator(int id) {
  ControlRef control = PullDown(*this, id);
  if (control == nullptr || control->GetMenuItemCount() == 0)
    return;
  control->AppendMenuSeparator();
  control->SetMaximum(control->GetMenuItemCount() + 1);
}

void LWindow::PDLDeleteItem(int id, int index) {
  ControlRef control = PullDown(*this, id);
  if (control == nullptr || index < 0)
    return;
  control->DeleteMenuItem(ShiftMenuIndex(control, index, true) + 1);
}

int LWindow::PDLGetCount(int id) {
  ControlRef control = PullDown(*this, id);
  if (control == nullptr)
    return 0;
  int count = 0;
  for (int item = 1; item <= control->GetMenuItemCount(); ++item)
    count += control->IsMenuItemSeparator(item) ? 0 : 1;
  return count;
}

int LWindow::PDLGetCurSel(int id) {
  ControlRef control = PullDown(*this, id);
  if (control == nullptr || control->GetMenuItemCount() == 0)
    return -1;
  int value = control->GetValue();
  if (value < 1)
    return -1;
  return ShiftMenuIndex(control, value - 1, false);
}

void LWindow::PDLSetCurSel(int id, int index) {
  ControlRef control = PullDown(*this, id);
  if (control == nullptr)
    return;
  int menuIndex = ShiftMenuIndex(control, index, true);
  control->SetValue(menuIndex + 1 < control->GetMaximum() ? menuIndex + 1 : 1);
  _RedrawControl(control);
}

void LWindow::PDLSetCurSel(int id, const char* text) {
  int index = PDLFindString(id, text);
  if (index >= 0)
    PDLSetCurSel(id, index);
}

int LWindow::PDLFindString(int id, const char* text) {
  ControlRef control = PullDown(*this, id);
  if (control == nullptr || text == nullptr)
    return -1;
  for (int item = 1, index = 0; item <= control->GetMenuItemCount(); ++item) {
    if (control->IsMenuItemSeparator(item))
      continue;
    if (control->GetMenuItemText(item) == text)
      return index;
    ++index;
  }
  return -1;
}

void LWindow::PDLGetText(int id, int index, char* buffer) {
  if (buffer == nullptr)
    return;
  buffer[0] = 0;
  ControlRef control = PullDown(*this, id);
  if (control != nullptr && index >= 0)
    LCopyTextCut(buffer, kTextSize, control->GetMenuItemText(MenuItemOfIndex(control, index)));
}

void LWindow::PDLGetText(int id, char* buffer) { PDLGetText(id, PDLGetCurSel(id), buffer); }

int LWindow::PDLGetInt(int id) {
  char text[kTextSize];
  PDLGetText(id, text);
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

void LWindow::PDLSetItemData(int id, int index, intptr_t data) {
  ControlRef control = PullDown(*this, id);
  if (control != nullptr)
    control->SetMenuItemData(MenuItemOfIndex(control, index), data);
}

intptr_t LWindow::PDLGetItemData(int id, int index) {
  ControlRef control = PullDown(*this, id);
  return control != nullptr ? control->GetMenuItemData(MenuItemOfIndex(control, index)) : 0;
}

int LWindow::PDLFindItemData(int id, intptr_t data) {
  ControlRef control = PullDown(*this, id);
  if (control == nullptr)
    return -1;
  for (int item = 1, index = 0; item <= control->GetMenuItemCount(); ++item) {
    if (control->IsMenuItemSeparator(item))
      continue;
    if (control->GetMenuItemData(item) == data)
      return index;
    ++index;
  }
  return -1;
}

bool LWindow::PDLIsNumeric(int id) {
  ControlRef control = PullDown(*this, id);
  return control != nullptr && control->GetPropertyOr(kLPropertyCreator, kLTagPullDownNumeric, 0) != 0;
}

void LWindow::PDLSetNumeric(int id) {
  if (ControlRef control = PullDown(*this, id))
    control->SetProperty(kLPropertyCreator, kLTagPullDownNumeric, 1);
}

bool LWindow::PDLIsDropped(int id) {
  ControlRef control = PullDown(*this, id);
  return control != nullptr && bIsUsingPopupMenu && control->IsPopupShown();
}

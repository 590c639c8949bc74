// Combo boxes: an editable field with a list of texts below it. The field's text is the
// control's own; accepting a typed text trims it and adds it to the list. A numeric combo
// box keeps digits only. Items may carry data in a small map that callers make.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "llib/gui/control_text.h"
#include "llib/gui/text_cut.h"
#include "llib/gui/window.h"
#include "platform/ui/key_codes.h"
#include "platform/ui/key_events.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;
namespace ui = platform::ui;

namespace {


// Gives null when the id belongs to no control or to one of another kind, so the CB methods below
// need only one null check.
ControlRef Combo(LWindow& window, int id) { return window._FindControlOfKind(id, ui::kViewKindComboBox); }

// Digits only within the first 260 bytes, and not empty.
bool IsNumericText(const std::string& text) {
  // An empty text is refused, so a key that would leave a numeric field empty brings back the text
  // from before it.
  if (text.empty())
    return false;
  size_t end = std::min<size_t>(text.size(), LStringShortTemplate<char>::kSize);
  for (size_t i = 0; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9')
      return false;
  }
  return true;
}

// Compares whole texts exactly, from the top; among equal items the lowest index wins. The combo
// box keeps no selected index of its own here, so this search on the title stands in for one.
int FindListText(ControlRef control, const std::string& text) {
  for (int index = 0; index < control->GetListItemCount(); ++index) {
    if (control->GetListItemText(index) == text)
      return index;
  }
  return -1;
}

std::string TrimmedWhiteSpace(const std::string& text) {
  const char* space = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(space);
  // A text of nothing but white space has no first character to keep, and substr would throw on
  // npos.
  if (first == std::string::npos)
    return {};
  // Example: " 12 a " has its first kept character at 1 and its last at 4, so 4 - 1 + 1 = 4
  // characters remain: "12 a".
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

void RunCommandOf(ControlRef control, uint32_t tag) { LWindow::CheckAndHandleControlEvent(tag, control); }

// Runs for the events that _CBInit lists. The separator check comes before the switch, so it
// applies to each of those events whatever its class.
EventStatus ComboHandler(ControlRef control, Event& event) {
  LWindow* window = LWindow::GetControlParent(control);
  if (window == nullptr)
    return EventStatus::kNotHandled;
  int id = LWindow::_GetControlID(control);
  // A separator line of the list cannot stay chosen.
  int selected = FindListText(control, control->GetTitle());
  if (selected >= 0) {
    LMap<int, intptr_t>* data = LWindow::_CBGetDataMap(control, false);
    // Item data is keyed by list index. An item without an entry reads as 0, and without a map
    // there are no separators to look for.
    if (data != nullptr && data->GetValue(selected, intptr_t(0)) == kLComboSeparatorData) {
      // Steps to the line above: a separator at index 3 gives index 2, whose text becomes the
      // title through CBSetText, which also sends its own notification.
      window->CBSetCurSel(id, selected - 1);
      return EventStatus::kNotHandled;
    }
  }

  switch (event.GetClass()) {
    case ui::kEventClassControl:
      if (event.GetKind() == ui::kEventControlContextualMenuClick) {
        window->_DisplayInputOrSimpleTextContextMenu(id);
      } else if (event.GetKind() == ui::kEventControlHiliteChanged) {
        RunCommandOf(control, kLNotifyComboList);
      } else if (event.GetKind() == ui::kEventControlDispose) {
        // The data map hangs on the control as a plain number, so it has to be deleted by hand
        // before the control goes.
        window->_CBDestroy(control);
      }
      return EventStatus::kNotHandled;
    case ui::kEventClassKeyboard: {
      window->BubbleTipHide();
      intptr_t code = 0;
      event.GetParameter(ui::kEventParamKeyCode, ui::kTypeUInt32, &code);
      if (code != ui::kKeyCodeReturn)
        return EventStatus::kNotHandled;
      // Taking the focus away commits the typed text; the key presses no default button.
      ui::Window* platformWindow = control->GetWindow();
      platformWindow->ClearFocus();
      // Committing the text can run a command of the program, and that may remove the control. The
      // focus returns only to a control that still exists.
      if (View::IsValid(control))
        platformWindow->SetFocus(control);
      return EventStatus::kHandled;
    }
    case ui::kEventClassTextInput: {
      intptr_t code = 0;
      event.GetParameter(ui::kEventParamKeyCode, ui::kTypeUInt32, &code);
      // Tab goes to the default handling before the numeric check, so it is never undone.
      if (code == ui::kKeyCodeTab)
        return ui::CallDefaultKeyHandling(event);
      if (control->GetPropertyOr(kLPropertyCreator, kLTagComboNumeric, 0) == 0)
        return EventStatus::kNotHandled;
      // The key is applied first and judged afterwards. With "12" in the field, typing "a" gives
      // "12a", which fails the check, and the saved "12" is put back.
      std::string before = control->GetTitle();
      EventStatus result = ui::CallDefaultKeyHandling(event);
      if (View::IsValid(control) && !IsNumericText(control->GetTitle()))
        window->SetText(id, before.c_str());
      return result;
    }
    case ui::kEventClassTextField: {
      std::string text = TrimmedWhiteSpace(control->GetTitle());
      window->SetText(id, text.c_str());
      // The text joins the list before the command runs, so a handler calling CBGetCurSel can
      // already find it. Blank texts and ones already listed are not added. The validity checks
      // are repeated because setting the text and running commands reach code that may remove the
      // control.
      if (View::IsValid(control) && !text.empty() && FindListText(control, text) < 0)
        control->AppendListItem(text);
      if (View::IsValid(control))
        RunCommandOf(control, kLNotifyComboAccepted);
      return EventStatus::kNotHandled;
    }
    default:
      return EventStatus::kNotHandled;
  }
}

}  // namespace

ControlRef LWindow::AddComboBox(int id, int x, int y, int width) {
  ControlRef control = _CreateControl(ui::kViewKindComboBox, id, x, y, width, 20);
  if (control == nullptr)
    return nullptr;
  control->SetTitle("");
  control->SetVisible(true);
  _CBInit(control);
  return control;
}

void LWindow::_CBInit(ControlRef control) {
  if (!View::IsValid(control))
    return;
  // ComboHandler looks at the kind only for control events. Another keyboard, text input or text
  // field kind added here would run the existing case of its class.
  control->InstallHandler({{ui::kEventClassTextInput, ui::kEventTextInputUnicodeForKeyEvent},
                           {ui::kEventClassTextField, ui::kEventTextAccepted},
                           {ui::kEventClassControl, ui::kEventControlHiliteChanged},
                           {ui::kEventClassKeyboard, ui::kEventRawKeyDown},
                           {ui::kEventClassControl, ui::kEventControlContextualMenuClick},
                           {ui::kEventClassControl, ui::kEventControlDispose}},
                          [control](Event& event) { return ComboHandler(control, event); });
}

// The map's address is kept in a property of the control, which owns it until _CBDestroy. With
// create false a control without data gives null. CBGetItemData passes on what Combo found
// unchecked and relies on the validity test here.
LMap<int, intptr_t>* LWindow::_CBGetDataMap(ControlRef control, bool create) {
  if (!View::IsValid(control))
    return nullptr;
  auto* map = reinterpret_cast<LMap<int, intptr_t>*>(control->GetPropertyOr(kLPropertyCreator, kLTagComboData, 0));
  if (map == nullptr && create) {
    map = new LMap<int, intptr_t>;
    control->SetProperty(kLPropertyCreator, kLTagComboData, reinterpret_cast<intptr_t>(map));
  }
  return map;
}

void LWindow::_CBDestroy(ControlRef control) {
  LMap<int, intptr_t>* map = _CBGetDataMap(control, false);
  if (map == nullptr)
    return;
  delete map;
  // Removing the property keeps a later lookup from returning the deleted map, and makes a second
  // call do nothing.
  control->RemoveProperty(kLPropertyCreator, kLTagComboData);
}

// Equal texts are not filtered here, unlike typed ones. Returns -1 without a combo box.
int LWindow::CBAddString(int id, const char* text) {
  ControlRef control = Combo(*this, id);
  return control != nullptr ? control->AppendListItem(LValidUTF8Prefix(text)) : -1;
}

// The array must end with a null pointer; a null array adds nothing.
void LWindow::CBFill(int id, const char* const* texts) {
  for (; texts != nullptr && *texts != nullptr; ++texts)
    CBAddString(id, *texts);
}

void LWindow::CBClear(int id) {
  ControlRef control = Combo(*this, id);
  if (control == nullptr)
    return;
  control->DeleteAllListItems();
  // The data must go with the items: an old entry would otherwise attach to the new item at the
  // same index, and an old separator value would make ComboHandler move off that item. The map
  // itself stays allocated, and the field's text is left alone.
  if (LMap<int, intptr_t>* map = _CBGetDataMap(control, false))
    map->Clear();
}

// The text need not be in the list. The notification goes out for changes made by the program too,
// including those through CBSetCurSel and CBSetInt.
void LWindow::CBSetText(int id, const char* text) {
  ControlRef control = Combo(*this, id);
  if (control == nullptr)
    return;
  control->SetTitle(LValidUTF8Prefix(text));
  CheckAndHandleControlEvent(kLNotifyComboTextSet, control);
}

// The buffer must hold LStringShortTemplate<char>::kSize characters, since no size is passed. It
// is emptied first, so a missing combo box reads as an empty text.
void LWindow::CBGetText(int id, char* buffer) {
  if (buffer == nullptr)
    return;
  buffer[0] = 0;
  if (ControlRef control = Combo(*this, id))
    LCopyTextCut(buffer, LStringShortTemplate<char>::kSize, control->GetTitle());
}

// Choosing an item means copying its text into the field. An index outside the list, -1 included,
// changes nothing.
void LWindow::CBSetCurSel(int id, int index) {
  ControlRef control = Combo(*this, id);
  if (control != nullptr && index >= 0 && index < control->GetListItemCount())
    CBSetText(id, control->GetListItemText(index).c_str());
}

// Derived from the text: in a list of "a", "b", "b", choosing index 2 and asking again gives 1. A
// typed text that is not listed gives -1.
int LWindow::CBGetCurSel(int id) {
  ControlRef control = Combo(*this, id);
  return control != nullptr ? FindListText(control, control->GetTitle()) : -1;
}

int LWindow::CBFindString(int id, const char* text) {
  ControlRef control = Combo(*this, id);
  return control != nullptr && text != nullptr ? FindListText(control, text) : -1;
}

void LWindow::CBSetInt(int id, int number) {
  // The longest int, "-2147483648", takes 12 bytes with its final zero.
  char text[16];
  std::snprintf(text, sizeof text, "%d", number);
  CBSetText(id, text);
}

int LWindow::CBGetInt(int id) {
  char text[LStringShortTemplate<char>::kSize];
  CBGetText(id, text);
  // Reads the leading number and stops at the first other character: "50 %" gives 50. An empty
  // text or a missing combo box gives 0.
  return static_cast<int>(std::strtol(text, nullptr, 10));
}

// A result of 0 can mean stored zero, no entry, no map or no combo box.
intptr_t LWindow::CBGetItemData(int id, int index) {
  LMap<int, intptr_t>* map = _CBGetDataMap(Combo(*this, id), false);
  return map != nullptr ? map->GetValue(index, intptr_t(0)) : 0;
}

bool LWindow::CBIsNumeric(int id) {
  ControlRef control = Combo(*this, id);
  return control != nullptr && control->GetPropertyOr(kLPropertyCreator, kLTagComboNumeric, 0) != 0;
}

// Sets a mark that the text input case reads at the next key. The text already in the field is not
// checked now, nor are texts set by CBSetText.
void LWindow::CBSetNumeric(int id) {
  if (ControlRef control = Combo(*this, id))
    control->SetProperty(kLPropertyCreator, kLTagComboNumeric, 1);
}

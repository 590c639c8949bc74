// Tab controls: tabs numbered from 1 in the control, each with a title; the program inserts
// and removes them without the notifications that a change by the user fires ('TABc'
// before the tab control's own handling, 'TABs' after it).
#include <algorithm>
#include <string>

#include "llib/gui/control_text.h"
#include "llib/gui/window.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;
namespace ui = platform::ui;

// True while the program itself changes a tab control; TabHandler then sends no notifications. It
// is one flag for all windows, so set it through ChangingTabs.
bool LWindow::bIsChangingTabControl = false;

namespace {

ControlRef Tabs(LWindow& window, int id) { return window._FindControlOfKind(id, ui::kViewKindTabs); }

// Tells changes by the user from those by the program. The first notification may destroy the
// control, hence the validity check before the second. The event is left unhandled in either case.
EventStatus TabHandler(ControlRef control, Event&) {
  if (LWindow::bIsChangingTabControl)
    return EventStatus::kNotHandled;
  LWindow::CheckAndHandleControlEvent(kLNotifyTabChanging, control);
  // The tab control's own handling has nothing to do: the pane is the program's.
  if (View::IsValid(control))
    LWindow::CheckAndHandleControlEvent(kLNotifyTabChanged, control);
  return EventStatus::kNotHandled;
}

// Sets the flag for a scope and restores the earlier value instead of false, so a nested guard
// does not switch notifications back on while an outer one is active.
class ChangingTabs {
public:
  ChangingTabs() : saved_(LWindow::bIsChangingTabControl) { LWindow::bIsChangingTabControl = true; }
  ~ChangingTabs() { LWindow::bIsChangingTabControl = saved_; }
  ChangingTabs(const ChangingTabs&) = delete;
  ChangingTabs& operator=(const ChangingTabs&) = delete;

private:
  bool saved_;
};

}  // namespace

// Empties the control and hooks up the notifications. The handler watches the value field, so it
// runs on program changes too and relies on the flag to tell them apart.
void LWindow::TABInit(int id) {
  ControlRef control = Tabs(*this, id);
  if (control == nullptr)
    return;
  {
    ChangingTabs changing;
    control->SetMaximum(0);
    control->SetValue(-1);
  }
  control->InstallHandler({{ui::kEventClassControl, ui::kEventControlValueFieldChanged}},
                          [control](Event& event) { return TabHandler(control, event); });
}

// The list ends at a null entry; a null list leaves the control without tabs. {"Video", "Audio",
// nullptr} gives tabs 1 and 2.
void LWindow::TABInit(int id, const char* const* names) {
  TABInit(id);
  ControlRef control = Tabs(*this, id);
  if (control == nullptr)
    return;
  int position = 1;
  for (; names != nullptr && *names != nullptr; ++names)
    _TABInsertTab(control, *names, position++);
}

void LWindow::_TABInsertTab(ControlRef control, const char* name, int position) {
  if (!View::IsValid(control))
    return;
  ChangingTabs changing;
  int last = control->GetMaximum();
  control->SetMaximum(last + 1);
  // Positions outside the range are pulled in: with three tabs, 9 becomes 4 and appends, 0 becomes
  // 1.
  position = std::clamp(position, 1, last + 1);
  // Works from the last tab down so that no title is overwritten before it is copied. Inserting X
  // at 2 into A, B, C moves C to 4 and B to 3, then X takes 2.
  for (int tab = last; tab >= position; --tab)
    control->SetTabTitle(tab + 1, control->GetTabTitle(tab));
  control->SetTabTitle(position, LValidUTF8Prefix(name));
}

void LWindow::_TABRemoveTab(ControlRef control, int position) {
  if (!View::IsValid(control))
    return;
  ChangingTabs changing;
  int last = control->GetMaximum();
  // Without tabs there is nothing to remove, and the clamp below would get an upper bound under
  // its lower one.
  if (last < 1)
    return;
  position = std::clamp(position, 1, last);
  // Titles move down from the gap upwards: removing 2 from A, B, C, D puts C at 2 and D at 3, and
  // the lowered maximum drops the old fourth tab.
  for (int tab = position; tab < last; ++tab)
    control->SetTabTitle(tab, control->GetTabTitle(tab + 1));
  control->SetMaximum(last - 1);
}

// Callers count from 0 and the control from 1, so index 0 is position 1. A missing control arrives
// as null and is ignored.
void LWindow::TABInsertTab(int id, const char* name, int index) { _TABInsertTab(Tabs(*this, id), name, index + 1); }

void LWindow::TABRemoveTab(int id, int index) { _TABRemoveTab(Tabs(*this, id), index + 1); }

int LWindow::TABGetCount(int id) {
  ControlRef control = Tabs(*this, id);
  return control != nullptr ? control->GetMaximum() : 0;
}

int LWindow::TABGetCurSel(int id) {
  ControlRef control = Tabs(*this, id);
  return control != nullptr ? control->GetValue() - 1 : -1;
}

// Selecting from the program runs under the guard, so neither tab notification is sent.
void LWindow::TABSetCurSel(int id, int index) {
  ControlRef control = Tabs(*this, id);
  if (control == nullptr)
    return;
  ChangingTabs changing;
  control->SetValue(index + 1);
}

void LWindow::HandleTABSelChange(int id, int command) { HandleControlEvent(kLNotifyTabChanged, id, command); }

/*
 * Keeps the shown page in step with the tab control. A user's click reaches the handler
 * InitTabView installs, which leaves the old page and then goes through SwitchToTab, the same path
 * a change made by the program takes.
 */
#include "llib/gui/tab_view.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::View;
namespace ui = platform::ui;

LTabView::~LTabView() { EventTarget::RemoveHandler(tabHandler_); }

void LTabView::InitTabView(int tab) {
  tabControl_ = FindControlHandle(kTabControlId);
  if (tabControl_ == nullptr)
    return;
  // Drops the handler of an earlier call, so that calling this twice does not leave two installed.
  EventTarget::RemoveHandler(tabHandler_);
  // The user choosing a tab is the value-changed event of the stand-in's tab control.
  tabHandler_ = tabControl_->InstallHandler({{ui::kEventClassControl, ui::kEventControlValueFieldChanged}},
                                            [this](Event& event) { return TabHitHandler(event); });
  SwitchToTab(tab);
}

EventStatus LTabView::TabHitHandler(Event&) {
  if (!View::IsValid(tabControl_) || tabControl_->GetValue() == currentTab_)
    return EventStatus::kNotHandled;
  int tab = tabControl_->GetValue();
  _BubbleTipHideAndClearFocus();
  // Runs while currentTab_ still holds the tab being left.
  _SwitchFromTab();
  SwitchToTab(tab);
  return EventStatus::kHandled;
}

void LTabView::SwitchToTab(int tab) {
  if (View::IsValid(tabControl_))
    tabControl_->SetValue(tab);  // the program's change: no value-changed event
  _SwitchToTab(tab);
}

// Track bars: horizontal sliders with tick marks, optionally counted from their maximum,
// that run a command on every change while the thumb is dragged (with a tip showing the
// value, or the control's own tip when the command changes it) and another at the end.
#include <cstdio>
#include <string>

#include "llib/gui/window.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::Rect;
using platform::ui::View;
namespace ui = platform::ui;

namespace {

ControlRef TrackBar(LWindow& window, int id) { return window._FindControlOfKind(id, ui::kViewKindSlider); }

// One mark for each value up to ten marks, then ten spread over the range: 0 to 4 gives 5, 0 to 9
// gives 10, and 0 to 100 still gives 10.
int TickMarks(int minimum, int maximum) { return maximum - minimum >= 9 ? 10 : maximum - minimum + 1; }

// The owner is a window pointer kept as an integer property by _HandleTBChange and HandleHTBEnd;
// null means that neither has been called for the control.
LWindow* Owner(ControlRef control) {
  return reinterpret_cast<LWindow*>(control->GetPropertyOr(kLPropertyCreator, kLTagOwner, 0));
}

bool IsReversed(ControlRef control) { return control->GetPropertyOr(kLPropertyCreator, kLTagReversed, 0) != 0; }

void TrackBarChanged(View* control) {
  LWindow* window = Owner(control);
  // The stored pointer is compared with the control's present window before it is used, so a
  // control that has no window or sits in another one runs nothing.
  if (window == nullptr || LWindow::GetControlParent(control) != window)
    return;
  if (control->GetPropertyOr(kLPropertyCreator, kLNotifyTrackBar, 0) != 0) {
    // Taking the focus away before the command lets an edit field elsewhere commit its text, so
    // the command sees the committed value.
    window->_BubbleTipHideAndClearFocus();
    if (control->GetPropertyOr(kLPropertyCreator, kLTagLiveTip, 0) != 0) {
      LWindow::CheckAndHandleControlEvent(kLNotifyTrackBar, control);
      LWindow::_TBShowLiveToolTip(control, true);
    } else {
      // A command that changes the control's tip shows it at the thumb.
      std::string before = control->GetHelpTag();
      LWindow::CheckAndHandleControlEvent(kLNotifyTrackBar, control);
      if (View::IsValid(control) && control->GetHelpTag() != before)
        LWindow::_TBShowLiveToolTip(control, false);
    }
  }
  // The command may have destroyed the control, so it is checked again before the window and the
  // control are used.
  if (!View::IsValid(control))
    return;
  window->EnableControls();
  LWindow::_ClearEventsAfterLiveChange(control);
}

}  // namespace

ControlRef LWindow::AddHTrackBar(int id, const LTrackBarFlags& flags, int x, int y, int width, int minimum,
                                 int maximum) {
  // At least 21 wide for a height of 20 keeps the bar wider than high, which _TBShowLiveToolTip
  // needs to show a tip.
  ControlRef control = _CreateControl(ui::kViewKindSlider, id, x, y, std::max(width, 21), 20);
  if (control == nullptr)
    return nullptr;
  control->SetMinimum(minimum);
  control->SetMaximum(maximum);
  control->SetValue(minimum);
  control->SetTickMarkCount(TickMarks(minimum, maximum));
  control->SetProperty(kLPropertyCreator, kLTagLiveTip, flags.liveToolTip != 0 ? 1 : 0);
  return control;
}

ControlRef LWindow::AddHTrackBar(int id, const LTrackBarFlags& flags) {
  return AddHTrackBar(id, flags, NextPlacementX(), -300, 500, 0, 100);
}

ControlRef LWindow::AddHTrackBar(int id) { return AddHTrackBar(id, LTrackBarFlags()); }

void LWindow::TBInit(int id, int minimum, int maximum) {
  TBSetRange(id, minimum, maximum);
  if (ControlRef control = TrackBar(*this, id))
    control->SetProperty(kLPropertyCreator, kLTagClearEvents, 1);
}

void LWindow::TBSetRange(int id, int minimum, int maximum) {
  ControlRef control = TrackBar(*this, id);
  if (control == nullptr)
    return;
  control->SetMinimum(minimum);
  control->SetMaximum(maximum);
  control->SetTickMarkCount(TickMarks(minimum, maximum));
}

int LWindow::TBGetPosition(int id) {
  ControlRef control = TrackBar(*this, id);
  if (control == nullptr)
    return 0;
  // A reversed bar reports its distance from the maximum: with a maximum of 100, a slider value of
  // 30 is position 70. TBSetPosition does the same subtraction the other way, so position 90 sets
  // the value to 10.
  return IsReversed(control) ? control->GetMaximum() - control->GetValue() : control->GetValue();
}

void LWindow::TBSetPosition(int id, int position) {
  if (ControlRef control = TrackBar(*this, id))
    control->SetValue(IsReversed(control) ? control->GetMaximum() - position : position);
}

void LWindow::_TBSetClearEventQueue(ControlRef control, bool on) {
  if (View::IsValid(control))
    control->SetProperty(kLPropertyCreator, kLTagClearEvents, on ? 1 : 0);
}

void LWindow::_HandleTBChange(int id, int command, bool reversed) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return;
  // TrackBarChanged gets just the view, so the window, the direction and the command travel as
  // properties of the control.
  control->SetProperty(kLPropertyCreator, kLTagOwner, reinterpret_cast<intptr_t>(this));
  control->SetProperty(kLPropertyCreator, kLTagReversed, reversed ? 1 : 0);
  control->SetProperty(kLPropertyCreator, kLNotifyTrackBar, command);
  control->SetLiveAction([](View* view, int) { TrackBarChanged(view); });
}

void LWindow::HandleHTBEnd(int id, int command) {
  ControlRef control = FindControlHandle(id);
  if (control == nullptr)
    return;
  control->SetProperty(kLPropertyCreator, kLTagOwner, reinterpret_cast<intptr_t>(this));
  control->SetProperty(kLPropertyCreator, kLNotifyTrackBarEnd, command);
  control->InstallHandler({{ui::kEventClassControl, ui::kEventControlHit}}, [control](Event&) {
    LWindow* window = Owner(control);
    if (window == nullptr || LWindow::GetControlParent(control) != window)
      return EventStatus::kNotHandled;
    CheckAndHandleControlEvent(kLNotifyTrackBarEnd, control);
    // The end command may close the window, so the controls are enabled only if this one still
    // exists.
    if (View::IsValid(control))
      window->EnableControls();
    return EventStatus::kHandled;
  });
}

void LWindow::_TBShowLiveToolTip(ControlRef control, bool setText) {
  if (!View::IsValid(control))
    return;
  Rect frame = control->GetFrame();
  if (frame.width <= frame.height)
    return;
  // The thumb's left edge moves over the width less 17 pixels. A bar 217 wide with a range of 0 to
  // 10 and a value of 5 has a track of 200 and puts the tip at 100.
  int track = frame.width - 17;
  int span = control->GetMaximum() - control->GetMinimum();
  // An empty range would divide by zero, so its thumb counts as being at the left end.
  double fraction = span != 0 ? double(control->GetValue() - control->GetMinimum()) / span : 0.0;
  int left = static_cast<int>(track * fraction);
  std::string text = control->GetHelpTag();
  // With setText the tip is the slider's value; otherwise it is the help tag that the command has
  // just changed.
  if (setText) {
    char value[16];
    std::snprintf(value, sizeof value, "%i", control->GetValue());
    text = value;
  }
  control->ShowHelpTag(text, {left, 0, 20, frame.height});
}

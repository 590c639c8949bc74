// Scroll bars: a range, a thumb whose size is the page, a page step and a line step; the
// arrows and page areas step the value, the thumb sets it, and every change runs the
// scroll bar's 'Scrl' command.
#include <algorithm>

#include "llib/gui/window.h"

using platform::ui::View;
namespace ui = platform::ui;

namespace {

ControlRef ScrollBar(LWindow& window, int id) { return window._FindControlOfKind(id, ui::kViewKindScrollBar); }

// Runs as the live action that SBInit installs. The owner property must name the window that is
// still the control's parent, otherwise the call is ignored.
void ScrollAction(View* control, int part) {
  auto* window = reinterpret_cast<LWindow*>(control->GetPropertyOr(kLPropertyCreator, kLTagOwner, 0));
  if (window == nullptr || LWindow::GetControlParent(control) != window)
    return;
  int line = static_cast<int>(control->GetPropertyOr(kLPropertyCreator, kLTagLineStep, 1));
  int page = static_cast<int>(control->GetPropertyOr(kLPropertyCreator, kLTagPageStep, 1));
  int value = control->GetValue();
  switch (part) {
    case ui::kControlUpButtonPart:
      value -= line;
      break;
    case ui::kControlDownButtonPart:
      value += line;
      break;
    case ui::kControlPageUpPart:
      value -= page;
      break;
    case ui::kControlPageDownPart:
      value += page;
      break;
    // Nothing is added for the thumb: the control's current value is taken as it is, then goes
    // through the same clamping and notification as a step.
    case ui::kControlIndicatorPart:
      break;
    default:
      // Any other part is no scrolling: the value stays and no command runs.
      LWindow::ClearEventQueue();
      return;
  }
  window->_BubbleTipHideAndClearFocus();
  // The inner std::max keeps the upper bound from falling below the lower one, which std::clamp
  // does not allow. SBSetThumb can cause that: range 0 to 5 with thumb 10 gives a maximum of -5.
  control->SetValue(std::clamp(value, control->GetMinimum(), std::max(control->GetMinimum(), control->GetMaximum())));
  LWindow::CheckAndHandleControlEvent(kLNotifyScroll, control);
  // The command's handler may have destroyed the control, so it is checked before further use.
  if (View::IsValid(control))
    LWindow::_ClearEventsAfterLiveChange(control);
}

}  // namespace

ControlRef LWindow::AddHScrollBar(int id, int x, int y, int width) {
  // At least 17 wide and 16 high, so the bar is always longer than it is high.
  ControlRef control = _CreateControl(ui::kViewKindScrollBar, id, x, y, std::max(width, 17), 16);
  if (control == nullptr)
    return nullptr;
  control->SetMinimum(0);
  control->SetMaximum(100);
  control->SetViewSize(0);
  control->SetValue(0);
  return control;
}

// Parks the bar above the visible content, at y -300, until the program places it.
ControlRef LWindow::AddHScrollBar(int id) { return AddHScrollBar(id, NextPlacementX(), -300, 500); }

// Turns a bare scroll bar into a working one. For 0 to 100 the thumb becomes 10, the largest value
// 90, the page step 10 and the line step 2. The range must precede the thumb, which is subtracted
// from it.
void LWindow::SBInit(int id, int minimum, int maximum) {
  ControlRef control = ScrollBar(*this, id);
  if (control == nullptr)
    return;
  control->SetProperty(kLPropertyCreator, kLTagOwner, reinterpret_cast<intptr_t>(this));
  SBSetRange(id, minimum, maximum);
  control->SetValue(minimum);
  SBSetThumb(id, (maximum - minimum) / 10);
  control->SetLiveAction(ScrollAction);
}

void LWindow::SBSetRange(int id, int minimum, int maximum) {
  ControlRef control = ScrollBar(*this, id);
  if (control == nullptr)
    return;
  control->SetMinimum(minimum);
  control->SetMaximum(maximum);
  // The full maximum is kept apart because SBSetThumb lowers the control's own. A later thumb
  // change then starts from the full range again instead of shrinking it further.
  control->SetProperty(kLPropertyCreator, kLTagScrollMaximum, maximum);
}

void LWindow::SBSetThumb(int id, int thumb) {
  ControlRef control = ScrollBar(*this, id);
  if (control == nullptr)
    return;
  control->SetViewSize(thumb);
  int minimum = control->GetMinimum();
  int maximum = static_cast<int>(control->GetPropertyOr(kLPropertyCreator, kLTagScrollMaximum, control->GetMaximum()));
  control->SetMaximum(maximum - thumb - (minimum > 0 ? minimum : 0));
  control->SetProperty(kLPropertyCreator, kLTagPageStep, thumb);
  // A line is a quarter of the page, but at least 1, so the arrows still move with a tiny thumb.
  control->SetProperty(kLPropertyCreator, kLTagLineStep, thumb < 4 ? 1 : thumb / 4);
}

int LWindow::SBGetThumb(int id) {
  ControlRef control = ScrollBar(*this, id);
  return control != nullptr ? control->GetViewSize() : 0;
}

void LWindow::SBSetPosition(int id, int position) {
  if (ControlRef control = ScrollBar(*this, id))
    control->SetValue(position);
}

int LWindow::SBGetPosition(int id) {
  ControlRef control = ScrollBar(*this, id);
  if (control == nullptr)
    return 0;
  return std::clamp(control->GetValue(), control->GetMinimum(), std::max(control->GetMinimum(), control->GetMaximum()));
}

/*
 * Turns what widgets report into events sent to their view. Most calls build an event with the
 * view as its direct object and send it; questions read the answer back from the send status or
 * from parameters a handler put into the event. Value tracking and steps run the view's live
 * action instead, and the scrolling requests go to the content view without propagating further.
 */
#include "platform/ui/control_reports.h"

#include <string>

#include "platform/ui/native_widgets.h"

namespace platform::ui {
namespace {

Event EventOf(View* view, uint32_t eventClass, uint32_t kind) {
  Event event(eventClass, kind);
  event.SetPointer(kEventParamDirectObject, kTypeControl, view);
  return event;
}

EventStatus SendTo(View* view, uint32_t eventClass, uint32_t kind) {
  Event event = EventOf(view, eventClass, kind);
  return view->Send(event);
}

// The item travels with the target event alone; opening and closing carry none.
void SendMenuEvent(View* view, uint32_t kind, int item = 0) {
  Event event = EventOf(view, kEventClassMenu, kind);
  if (kind == kEventMenuTargetItem)
    event.SetParameter(kEventParamMenuItemIndex, kTypeMenuItemIndex, item);
  view->Send(event);
}

EventStatus SendControlHit(View* view) {
  // Each hit is told with a click count of 1, however fast the clicks follow each other.
  Event hit = EventOf(view, kEventClassControl, kEventControlHit);
  hit.SetParameter(kEventParamClickCount, kTypeUInt32, 1);
  return view->Send(hit);
}

}  // namespace

bool ReportClick(View* view) {
  return SendTo(view, kEventClassControl, kEventControlClick) == EventStatus::kHandled;
}

// The hit first; when no handler takes it, the control's command goes up from the control.
void ReportHit(View* view) {
  // The group is settled before the hit goes out, so a handler already reads the new state: in a
  // group of three, a click on the second leaves 0, 1, 0.
  View* group = view->GetSuperview();
  if (view->GetKind() == kViewKindRadioButton && group != nullptr &&
      group->GetKind() == kViewKindRadioGroup) {
    for (View* sibling : group->GetSubviews()) {
      if (sibling->GetKind() == kViewKindRadioButton) sibling->SetValue(sibling == view ? 1 : 0);
    }
  }
  view->GetNative().value = view->GetValue();
  // A hit handler may destroy the view, so it is checked before it is used again. Command ID 0
  // means that the control has no command to send.
  if (SendControlHit(view) == EventStatus::kHandled || !View::IsValid(view) ||
      view->GetCommandID() == 0)
    return;
  Event command(kEventClassCommand, kEventCommandProcess);
  command.SetCommand({kCommandFromControl, view->GetCommandID()});
  command.SetPointer(kEventParamControl, kTypeControl, view);
  view->Send(command);
}

void ReportFieldHit(View* view) { SendControlHit(view); }

void ReportContextMenu(View* view) {
  SendTo(view, kEventClassControl, kEventControlContextualMenuClick);
}

bool AskToTrack(View* view, Point mouse) {
  Event track = EventOf(view, kEventClassControl, kEventControlTrack);
  track.SetPoint(kEventParamMouseLocation, mouse);
  return view->Send(track) == EventStatus::kHandled;
}

void ReportTrackingEnded(View* view) {
  SendTo(view, kEventClassControl, kEventControlTrackingEnded);
}

void ReportValueChanged(View* view) {
  SendTo(view, kEventClassControl, kEventControlValueFieldChanged);
}

void ReportValueTracked(View* view) { view->RunLiveAction(kControlIndicatorPart); }

// The step is told as the part of the control pressed; no value changes here.
void ReportArrowStep(View* view, bool up) {
  view->RunLiveAction(up ? kControlUpButtonPart : kControlDownButtonPart);
}

void ReportPageStep(View* view, bool up) {
  view->RunLiveAction(up ? kControlPageUpPart : kControlPageDownPart);
}

// A handler says no by setting the refused parameter; refused starts at 0, so an event that no
// handler marks allows the change. The two texts go along as pointers to locals and are good only
// while Send runs.
bool AskShouldChange(View* view, const QString& previous, const QString& candidate) {
  std::string text = candidate.toStdString();
  std::string before = previous.toStdString();
  Event event = EventOf(view, kEventClassTextField, kEventTextShouldChangeInRange);
  event.SetPointer(kEventParamCandidateText, kTypeTextPointer, &text);
  event.SetPointer(kEventParamPreviousText, kTypeTextPointer, &before);
  view->Send(event);
  intptr_t refused = 0;
  event.GetParameter(kEventParamTextRefused, kTypeBoolean, &refused);
  return refused == 0;
}

void ReportTextChanged(View* view) { SendTo(view, kEventClassTextField, kEventTextDidChange); }

void ReportTextAccepted(View* view) { SendTo(view, kEventClassTextField, kEventTextAccepted); }

void ReportMenuOpening(View* view) { SendMenuEvent(view, kEventMenuOpening); }

void ReportMenuTarget(View* view, int item) { SendMenuEvent(view, kEventMenuTargetItem, item); }

void ReportMenuClosed(View* view) { SendMenuEvent(view, kEventMenuClosed); }

void ReportMenuItemPress(View* view, int item) {
  Event down = EventOf(view, kEventClassMouse, kEventMouseDown);
  down.SetParameter(kEventParamMenuItemIndex, kTypeMenuItemIndex, item);
  view->Send(down);
}

void ReportListShownOrHidden(View* view) {
  SendTo(view, kEventClassControl, kEventControlHiliteChanged);
}

bool AskScrollInfo(View* content, ScrollInfo* info) {
  Event ask(kEventClassScrollable, kEventScrollableGetInfo);
  // Being handled is not enough: image, page and origin must all be in the event. The tests stop
  // at the first one missing, so info may then be partly filled.
  bool answered = content->Send(ask, SendOption::kDontPropagate) == EventStatus::kHandled &&
                  ask.GetPoint(kEventParamImageSize, &info->image) &&
                  ask.GetPoint(kEventParamViewSize, &info->page) &&
                  ask.GetPoint(kEventParamOrigin, &info->origin);
  // Read outside the test above, so that a missing line size does not fail the answer.
  ask.GetPoint(kEventParamLineSize, &info->line);
  return answered;
}

void AskToScrollTo(View* content, Point origin) {
  Event scroll(kEventClassScrollable, kEventScrollableScrollTo);
  scroll.SetPoint(kEventParamOrigin, origin);
  content->Send(scroll, SendOption::kDontPropagate);
}

bool ReportWheel(View* content, bool horizontal, int notches) {
  Event wheel(kEventClassMouse, kEventMouseWheelMoved);
  // The axis is 1 for horizontal and 0 for vertical.
  wheel.SetParameter(kEventParamMouseWheelAxis, kTypeUInt32, horizontal ? 1 : 0);
  wheel.SetParameter(kEventParamMouseWheelDelta, kTypeLong, notches);
  return content->Send(wheel, SendOption::kDontPropagate) == EventStatus::kHandled;
}

void OnScrollInfoChanged(View* scrollView, std::function<void()> changed) {
  // The handler keeps the callback, so whatever the callback captures must live as long as the
  // handler can run.
  scrollView->InstallHandler({{kEventClassScrollable, kEventScrollableInfoChanged}},
                             [changed = std::move(changed)](Event&) {
                               changed();
                               return EventStatus::kHandled;
                             });
}

}  // namespace platform::ui

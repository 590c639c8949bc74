/*
 * Narrows the mouse events of a window to one control and arbitrates between handlers when one
 * holds the capture. The inherited click and move code asks InterestedInEvent whether to go on and
 * GetPointFromEvent for the position, both overridden here. A second handler on the control itself
 * covers entering, leaving, the cursor and disposal. The static counter links all instances: while
 * it is above zero, a handler without the capture turns events down.
 */
#include "llib/gui/mouse_capture.h"

#include "llib/gui/gui_cursor.h"
#include "llib/gui/window.h"
#include "platform/ui/cursor.h"
#include "platform/ui/input_state.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::Point;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

int LMouseCapture::iMouseCaptureReferenceCounter = 0;

bool LMouseCapture::MouseCaptureInit(LWindow& window, View* control) {
  // Detaching first lets the same object be moved to another window or control without leaving its
  // old handlers or capture behind.
  MouseCaptureDestroy();
  MouseHandlerInit(window);
  // An invalid control still gives true, but the handler then counts as disabled and takes no
  // events.
  control_ = View::IsValid(control) ? control : nullptr;
  if (control_ != nullptr) {
    controlHandler_ = control_->InstallHandler({{ui::kEventClassControl, ui::kEventControlDispose},
                                                {ui::kEventClassControl, ui::kEventControlSetCursor},
                                                {ui::kEventClassControl, ui::kEventControlTrackingAreaEntered},
                                                {ui::kEventClassControl, ui::kEventControlTrackingAreaExited}},
                                               [this](Event& event) { return ControlEventHandler(event); });
    control_->SetTrackingArea(true);
  }
  return true;
}

bool LMouseCapture::MouseCaptureInit(LWindow& window, int id) {
  return MouseCaptureInit(window, window.FindControlHandle(id));
}

bool LMouseCapture::MouseCaptureInit(LWindow& window) { return MouseCaptureInit(window, window.GetRootControl()); }

void LMouseCapture::MouseCaptureDestroy() {
  // A capture left counted after its holder is gone would make every other LMouseCapture refuse
  // events.
  ReleaseCapture();
  if (control_ == nullptr) {
    MouseHandlerDestroy();
    return;
  }
  MouseHandlerDestroy();
  EventTarget::RemoveHandler(controlHandler_);
  controlHandler_ = 0;
  // The control may already be gone, so it is checked before it is touched; the handler reference
  // is dropped either way.
  if (View::IsValid(control_))
    control_->SetTrackingArea(false);
  control_ = nullptr;
}

void LMouseCapture::SetCapture() {
  // The captured_ test keeps one object from being counted twice, as ReleaseCapture takes off only
  // one.
  if (IsMouseHandlerInitialised() && window_ != nullptr && control_ != nullptr && !captured_) {
    captured_ = true;
    ++iMouseCaptureReferenceCounter;
  }
}

void LMouseCapture::ReleaseCapture() {
  if (captured_) {
    captured_ = false;
    --iMouseCaptureReferenceCounter;
  }
}

bool LMouseCapture::IsRealWindowOrControlDisabled() const {
  if (ShouldIgnoreEvents() || !View::IsValid(control_))
    return true;
  // A control counts as disabled or hidden when any view around it is, so the walk goes up to the
  // top.
  for (View* view = control_; view != nullptr; view = view->GetSuperview()) {
    if (!view->IsEnabled() || !view->IsVisible())
      return true;
  }
  return false;
}

bool LMouseCapture::InterestedInEvent(const Event& event) {
  if (IsRealWindowOrControlDisabled())
    return false;
  uint32_t kind = event.GetKind();
  if (iMouseCaptureReferenceCounter > 0) {
    if (!captured_)
      return false;
    // The capture ends here, yet the press or release that ended it is still delivered to this
    // handler.
    if (kind == ui::kEventMouseDown || kind == ui::kEventMouseUp)
      ReleaseCapture();
    return true;
  }
  Point point;
  View* under = nullptr;
  ParseEvent(event, point, &under);
  // The wheel is taken anywhere in the window unless wheelOverOnly is set.
  return under == control_ || (kind == ui::kEventMouseWheelMoved && !wheelOverOnly);
}

void LMouseCapture::GetPointFromEvent(int& x, int& y, const Event& event) {
  LMouseHandler::GetPointFromEvent(x, y, event);
  if (View::IsValid(control_)) {
    // With the pointer at (120, 80) from the base call and the control at (100, 50), the result is
    // (20, 30).
    Point origin = control_->GetOriginInContent();
    x -= origin.x;
    y -= origin.y;
  }
}

void LMouseCapture::ApplyWantedCursor() {
  // The wanted values come from MoveHandler; comparing them with the applied ones avoids setting
  // the same cursor again on each request. An image is handled last and so wins over an icon or a
  // type changed with it.
  if (cursorType_.wanted != cursorType_.applied) {
    cursorType_.applied = cursorType_.wanted;
    LGuiCursor::SetCursor(cursorType_.wanted);
  }
  if (cursorIconId_.wanted != cursorIconId_.applied) {
    cursorIconId_.applied = cursorIconId_.wanted;
    if (cursorIconId_.wanted != 0)
      LGuiCursor::SetCustomCursor(cursorIconId_.wanted, 0, 0);
  }
  if (cursorImageWanted_ != cursorImageApplied_) {
    cursorImageApplied_ = cursorImageWanted_;
    if (cursorImageWanted_ != nullptr)
      LGuiCursor::SetCustomCursor(*cursorImageWanted_, 0, 0);
  }
}

EventStatus LMouseCapture::ControlEventHandler(Event& event) {
  bool enabled = !IsRealWindowOrControlDisabled();
  switch (event.GetKind()) {
    case ui::kEventControlSetCursor:
      ApplyWantedCursor();
      return EventStatus::kHandled;
    case ui::kEventControlTrackingAreaEntered:
      // Coming in with a button held is a drag from elsewhere and does not count as entering.
      if (ui::GetCurrentMouseButtons() == 0 && enabled) {
        EvMouseIn();
        inside_ = true;
        outsideDrag_ = false;
      }
      break;
    case ui::kEventControlTrackingAreaExited:
      LGuiCursor::SetCursor(ui::kThemeArrowCursor);
      // The requests are shared by all handlers, so they are cleared lest the next control inherit
      // this one's cursor.
      iMouseHandlerCursorType = 0;
      iMouseHandlerIconId = 0;
      pMouseHandlerImageBuffer = nullptr;
      cursorType_ = {};
      cursorIconId_ = {};
      cursorImageWanted_ = cursorImageApplied_ = nullptr;
      if (inside_ && enabled) {
        hoverTimer_.TimerStop();
        EvMouseOut();
        inside_ = false;
        // Under a capture this lets later drags through MoveHandler and makes the release a
        // button-up instead of an entry.
        if (!outsideDrag_ && (leftDown_ || (ui::GetCurrentMouseButtons() & ui::kMouseButtonLeftBit) != 0))
          outsideDrag_ = true;
      }
      break;
    case ui::kEventControlDispose:
      // Detaching now keeps control_ from pointing at a view that no longer exists.
      MouseCaptureDestroy();
      break;
    default:
      break;
  }
  return EventStatus::kNotHandled;
}

/*
 * Turns the raw mouse events of a window into calls such as EvLButtonDown, EvMouseMove and
 * EvMouseHover on the handlers attached to it. MouseHandlerInit puts a handler on a list kept as a
 * window property; the first to join installs the window's event handlers and the last to leave
 * removes them. Dispatch passes each event to ClickHandler or MoveHandler of the listed handlers,
 * which filter it and compare it with the remembered button and inside state. That state is shared
 * by both paths and by the hover timer, so a change in one affects the others.
 */
#include "llib/gui/mouse_handler.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "llib/gui/key_handler.h"
#include "llib/gui/window.h"
#include "platform/ui/input_state.h"

using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::EventTarget;
using platform::ui::Point;
using platform::ui::View;
using platform::ui::Window;
namespace ui = platform::ui;

// Cursor requests shared by all handlers: MoveHandler copies them into the handler after
// EvMouseMove, so the values left at that moment are the ones used.
int LMouseHandler::iMouseHandlerCursorType = 0;
int LMouseHandler::iMouseHandlerIconId = 0;
LImageBuffer* LMouseHandler::pMouseHandlerImageBuffer = nullptr;

namespace {

// Keys of the window properties that hold the list pointer and the three installed handler
// references; Release needs them to undo what Add did.
constexpr uint32_t kTagHandlerList = FourCharCode("mhLs");
constexpr uint32_t kTagClickHandler = FourCharCode("mChr");
constexpr uint32_t kTagMoveHandler = FourCharCode("mMhr");
constexpr uint32_t kTagClosedHandler = FourCharCode("mClh");

// Controls that take their clicks themselves.
constexpr uint32_t kOwnClickKinds[] = {
    ui::kViewKindPushButton, ui::kViewKindRoundButton, ui::kViewKindScrollBar, ui::kViewKindTabs,
    ui::kViewKindRadioButton, ui::kViewKindRadioGroup, ui::kViewKindCheckBox, ui::kViewKindIcon,
    ui::kViewKindPopupButton, ui::kViewKindBevelButton,
};

// The window being dispatched to and whether it is enabled, for ShouldIgnoreEvents.
struct DispatchAnswer {
  Window* window = nullptr;
  bool enabled = false;
};
// Outside a dispatch the window is null, and ShouldIgnoreEvents looks up the enabled state itself.
DispatchAnswer gDispatchAnswer;

// Keeps the former answer and puts it back at the end, so a dispatch nested in a handler's call
// does not spoil the outer one.
class EnabledScope {
public:
  EnabledScope(Window* window, bool enabled) : previous_(gDispatchAnswer) { gDispatchAnswer = {window, enabled}; }
  ~EnabledScope() { gDispatchAnswer = previous_; }
  EnabledScope(const EnabledScope&) = delete;
  EnabledScope& operator=(const EnabledScope&) = delete;

private:
  DispatchAnswer previous_;
};

}  // namespace

// The handlers of one window, in the order they joined; the nodes refer to the handlers
// without owning them.
class LMouseHandlerList {
public:
  // Null for an invalid window as well as for one without handlers, so callers need only one
  // check.
  static LMouseHandlerList* Of(Window* window) {
    intptr_t value = 0;
    if (!Window::IsValid(window) || !window->GetProperty(kLPropertyCreator, kTagHandlerList, &value))
      return nullptr;
    return reinterpret_cast<LMouseHandlerList*>(value);
  }

  // The window must be valid. Duplicates are not looked for here; MouseHandlerInit prevents them
  // by detaching the handler first.
  static void Add(Window* window, LMouseHandler* handler) {
    LMouseHandlerList* list = Of(window);
    if (list == nullptr) {
      list = new LMouseHandlerList;
      window->SetProperty(kLPropertyCreator, kTagHandlerList, reinterpret_cast<intptr_t>(list));
      ui::EventHandlerRef click = window->InstallHandler(
          {{ui::kEventClassMouse, ui::kEventMouseDown},
           {ui::kEventClassMouse, ui::kEventMouseUp},
           {ui::kEventClassMouse, ui::kEventMouseWheelMoved}},
          [window](Event& event) { return Dispatch(window, event, &LMouseHandler::ClickHandler); });
      ui::EventHandlerRef move = window->InstallHandler(
          {{ui::kEventClassMouse, ui::kEventMouseMoved}, {ui::kEventClassMouse, ui::kEventMouseDragged}},
          [window](Event& event) { return Dispatch(window, event, &LMouseHandler::MoveHandler); });
      // A window that goes before its handlers takes its list along.
      ui::EventHandlerRef closed =
          window->InstallHandler({{ui::kEventClassWindow, ui::kEventWindowClosed}}, [window](Event&) {
            if (LMouseHandlerList* gone = Of(window)) {
              // With windowRef_ null, a later MouseHandlerDestroy of these handlers leaves the
              // closed window and the deleted list alone.
              for (LMouseHandler* handler : gone->handlers_)
                handler->windowRef_ = nullptr;
              gone->handlers_.clear();
              Release(window, gone);
            }
            return EventStatus::kNotHandled;
          });
      window->SetProperty(kLPropertyCreator, kTagClickHandler, static_cast<intptr_t>(click));
      window->SetProperty(kLPropertyCreator, kTagMoveHandler, static_cast<intptr_t>(move));
      window->SetProperty(kLPropertyCreator, kTagClosedHandler, static_cast<intptr_t>(closed));
      // Tracking is on only while the list exists; Release turns it off again.
      window->SetMouseTracking(true);
    }
    list->handlers_.push_back(handler);
  }

  static void Remove(Window* window, LMouseHandler* handler) {
    LMouseHandlerList* list = Of(window);
    if (list == nullptr)
      return;
    std::erase(list->handlers_, handler);
    // An empty list is deleted at once, so list must not be used after this point.
    if (list->handlers_.empty())
      Release(window, list);
  }

  // The window's handlers and properties go with the list.
  static void Release(Window* window, LMouseHandlerList* list) {
    for (uint32_t tag : {kTagClickHandler, kTagMoveHandler, kTagClosedHandler}) {
      EventTarget::RemoveHandler(static_cast<ui::EventHandlerRef>(window->GetPropertyOr(kLPropertyCreator, tag, 0)));
      window->RemoveProperty(kLPropertyCreator, tag);
    }
    window->RemoveProperty(kLPropertyCreator, kTagHandlerList);
    window->SetMouseTracking(false);
    delete list;
  }

  // The pointer leads into the list itself and is good only until the last handler leaves or the
  // window closes; null when there is no list.
  static const std::vector<LMouseHandler*>* HandlersOf(Window* window) {
    LMouseHandlerList* list = Of(window);
    return list != nullptr ? &list->handlers_ : nullptr;
  }

private:
  using Member = EventStatus (LMouseHandler::*)(Event&);

  // Every handler hears the event; the answer is the last one that took it. A handler that
  // a call removed from the list hears no more. The window's enabled state is looked up
  // once for all of them.
  static EventStatus Dispatch(Window* window, Event& event, Member member) {
    LMouseHandlerList* list = Of(window);
    if (list == nullptr)
      return EventStatus::kNotHandled;
    // A handler may remove the last entry or close the window, which deletes the list. This shared
    // flag outlives it and is tested before the list is touched again.
    std::shared_ptr<bool> alive = list->alive_;
    // Calls may change the list, so the loop runs over a copy. With A, B and C listed, if A
    // removes B, B is skipped and C is still called; a handler added meanwhile waits for the next
    // event.
    std::vector<LMouseHandler*> copy = list->handlers_;
    LWindow* object = LWindow::GetThisProperty(window);
    // A window without an LWindow object counts as disabled.
    EnabledScope scope(window, object != nullptr && object->IsWindowEnabled());
    EventStatus result = EventStatus::kNotHandled;
    for (LMouseHandler* handler : copy) {
      if (!*alive)
        break;
      if (std::find(list->handlers_.begin(), list->handlers_.end(), handler) == list->handlers_.end())
        continue;
      // A handler can still be listed but have lost its window or its marker; it is passed over.
      if (!handler->IsMouseHandlerInitialised() || handler->window_ == nullptr)
        continue;
      if ((handler->*member)(event) == EventStatus::kHandled)
        result = EventStatus::kHandled;
    }
    return result;
  }

private:
  // Private, so that only Release deletes a list, after taking its properties and handlers off the
  // window.
  ~LMouseHandlerList() { *alive_ = false; }

  std::vector<LMouseHandler*> handlers_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

bool LMouseHandler::MouseHandlerInit(LWindow& window) {
  // A second call moves the handler to the new window instead of listing it twice.
  MouseHandlerDestroy();
  window_ = &window;
  windowRef_ = window.GetWindowRef();
  AddToList();
  // The marker tells an attached handler from any other; MouseHandlerDestroy and
  // ShouldIgnoreEvents both rely on it.
  initialised_ = kInitialisedMarker;
  return true;
}

void LMouseHandler::MouseHandlerDestroy() {
  // Makes repeated calls harmless, such as one from a derived destructor followed by another.
  if (initialised_ != kInitialisedMarker)
    return;
  // Must come before windowRef_ is cleared, since the list is found through it.
  RemoveFromList();
  window_ = nullptr;
  windowRef_ = nullptr;
  initialised_ = 0;
  hoverTimer_.TimerReset();
}

void LMouseHandler::AddToList() {
  if (Window::IsValid(windowRef_))
    LMouseHandlerList::Add(windowRef_, this);
}

void LMouseHandler::RemoveFromList() {
  if (Window::IsValid(windowRef_))
    LMouseHandlerList::Remove(windowRef_, this);
}

// Always asks for the location, and writes the view only when control is not null; the result says
// whether a valid view lies under the pointer.
bool LMouseHandler::ParseEvent(const Event& event, Point& point, View** control) {
  event.GetPoint(ui::kEventParamMouseLocation, &point);
  View* under = event.GetPointer<View>(ui::kEventParamControl, ui::kTypeControl);
  if (control != nullptr)
    *control = under;
  return View::IsValid(under);
}

bool LMouseHandler::IsMouseOverWindow(const Event& event) const {
  Point point;
  View* control = nullptr;
  if (!ParseEvent(event, point, &control))
    return false;
  uint32_t kind = control->GetKind();
  // Over such a control the answer is no, even though it lies inside the window.
  for (uint32_t own : kOwnClickKinds) {
    if (own == kind)
      return false;
  }
  View* root = window_ != nullptr ? window_->GetRootControl() : nullptr;
  // Climbs from the view under the pointer until it meets the root; without a window the root is
  // null and the walk ends in false.
  for (View* view = control; view != nullptr; view = view->GetSuperview()) {
    if (view == root)
      return true;
  }
  return false;
}

bool LMouseHandler::ShouldIgnoreEvents() const {
  if (initialised_ != kInitialisedMarker || window_ == nullptr)
    return true;
  // During a dispatch to this window the answer found at its start is used, so enabling or
  // disabling the window in one handler takes effect only with the next event. Timers and control
  // events outside it take the lookup below.
  if (gDispatchAnswer.window == windowRef_ && windowRef_ != nullptr)
    return !gDispatchAnswer.enabled;
  if (!Window::IsValid(windowRef_))
    return true;
  LWindow* object = LWindow::GetThisProperty(windowRef_);
  return object == nullptr || !object->IsWindowEnabled();
}

void LMouseHandler::GetPointFromEvent(int& x, int& y, const Event& event) {
  Point point;
  event.GetPoint(ui::kEventParamWindowMouseLocation, &point);
  // A window position of (50, 40) with an origin of (10, 5) gives (40, 35).
  x = point.x - originX;
  y = point.y - originY;
}

// Reading the flag clears it, so one consumed event does not make the next one count as handled.
EventStatus LMouseHandler::TakeConsumed() {
  if (!consumed)
    return EventStatus::kNotHandled;
  consumed = false;
  return EventStatus::kHandled;
}

EventStatus LMouseHandler::ClickHandler(Event& event) {
  if (ShouldIgnoreEvents() || !InterestedInEvent(event)) {
    // An event that is not for this handler ends its presses: a right or middle release arriving
    // later is then ignored for want of its press.
    leftDown_ = rightDown_ = middleDown_ = false;
    return EventStatus::kNotHandled;
  }
  int x = 0, y = 0;
  GetPointFromEvent(x, y, event);
  intptr_t modifiers = 0;
  event.GetParameter(ui::kEventParamKeyModifiers, ui::kTypeUInt32, &modifiers);

  if (event.GetKind() == ui::kEventMouseWheelMoved) {
    window_->BubbleTipHide();
    intptr_t axis = 0, delta = 0;
    event.GetParameter(ui::kEventParamMouseWheelAxis, ui::kTypeUInt32, &axis);
    event.GetParameter(ui::kEventParamMouseWheelDelta, ui::kTypeLong, &delta);
    // Only axis 0 and axis 1 are served.
    if (axis > 1)
      return EventStatus::kNotHandled;
    // A delta of 2 gives 240, or 2400 with the Option key held.
    int amount = static_cast<int>(delta) * ((modifiers & ui::kOptionKey) != 0 ? 1200 : 120);
    // Shift makes axis 1 count as vertical. Horizontal amounts change sign: a delta of 1 on axis 1
    // reaches EvMouseHWheel as -120.
    bool horizontal = axis == 1 && (modifiers & ui::kShiftKey) == 0;
    if (horizontal)
      EvMouseHWheel(x, y, -amount);
    else
      EvMouseWheel(x, y, amount);
    return TakeConsumed();
  }

  // A release with neither an entry nor a drag before it belongs to a press made elsewhere; it is
  // reported as the mouse coming in and moving, without a button-up.
  if (event.GetKind() == ui::kEventMouseUp && !inside_ && !outsideDrag_) {
    EvMouseIn();
    EvMouseMove(x, y);
    inside_ = true;
    return EventStatus::kNotHandled;
  }

  // A press heard here is over the control, though the moves before a click that activated
  // the window went unheard; without this its release would count as the mouse coming in.
  if (event.GetKind() == ui::kEventMouseDown && !inside_) {
    EvMouseIn();
    inside_ = true;
  }

  // Meta-click is the right button.
  bool controlClick = LKeyHandler::IsKeyPressed(LKey::kControl) && !LKeyHandler::IsKeyPressed(LKey::kShift) &&
                      !LKeyHandler::IsKeyPressed(LKey::kOption) && !LKeyHandler::IsKeyPressed(LKey::kCommand);
  intptr_t button = 1, clicks = 1;
  event.GetParameter(ui::kEventParamMouseButton, ui::kTypeUInt32, &button);
  event.GetParameter(ui::kEventParamClickCount, ui::kTypeUInt32, &clicks);
  bool down = event.GetKind() == ui::kEventMouseDown;
  switch (button) {
    case 1:
      if (down) {
        // Qt tells a double click after the press that began it, which set the flag.
        if (leftDown_ && (clicks != 2 || controlClick))
          return EventStatus::kNotHandled;
        leftDown_ = true;
        window_->_BubbleTipHideAndClearFocus();
        if (controlClick)
          EvRButtonDown(x, y);
        else if (clicks == 2)
          EvDoubleClick(x, y);
        else
          EvLButtonDown(x, y);
      } else {
        leftDown_ = false;
        if (controlClick)
          EvRButtonUp(x, y);
        else
          EvLButtonUp(x, y);
        // The drag is over with the release, so later moves outside must not be taken as part of
        // it.
        outsideDrag_ = false;
      }
      break;
    case 2:
      if (down) {
        window_->_BubbleTipHideAndClearFocus();
        rightDown_ = true;
        EvRButtonDown(x, y);
      } else {
        // Its press went elsewhere or was cancelled by an event not meant for this handler, so no
        // button-up is sent.
        if (!rightDown_)
          return EventStatus::kNotHandled;
        rightDown_ = false;
        EvRButtonUp(x, y);
        outsideDrag_ = false;
      }
      break;
    case 3:
      if (down) {
        window_->_BubbleTipHideAndClearFocus();
        middleDown_ = true;
        EvMButtonDown(x, y);
      } else {
        if (!middleDown_)
          return EventStatus::kNotHandled;
        middleDown_ = false;
        EvMButtonUp(x, y);
        outsideDrag_ = false;
      }
      break;
    default:
      return EventStatus::kNotHandled;
  }
  return TakeConsumed();
}

EventStatus LMouseHandler::MoveHandler(Event& event) {
  if (ShouldIgnoreEvents() || !InterestedInEvent(event)) {
    if (inside_) {
      hoverTimer_.TimerStop();
      // With a tracking area, no EvMouseOut is sent from here; that report belongs to the
      // control's own handler.
      if (!trackingArea_)
        EvMouseOut();
      inside_ = false;
    } else {
      outsideDrag_ = false;
    }
    return EventStatus::kNotHandled;
  }
  GetPointFromEvent(lastX_, lastY_, event);
  if (event.GetKind() == ui::kEventMouseMoved) {
    if (!trackingArea_ && !inside_)
      EvMouseIn();
    inside_ = true;
    outsideDrag_ = false;
    // The hover comes 400 ms after the last move: an armed timer is left to run and, when
    // it fires early, armed again for the rest (restarting a timer on every move costs).
    lastMoveTime_ = std::chrono::steady_clock::now();
    if (!hoverTimer_.IsArmed())
      hoverTimer_.TimerSet(kHoverMilliseconds, this);
  } else if (hoverTimer_.IsArmed()) {
    hoverTimer_.TimerStop();
  }
  if (event.GetKind() != ui::kEventMouseMoved && !outsideDrag_) {
    // A drag that began elsewhere is ignored. Once one has been seen inside, outsideDrag_ lets it
    // go on after inside_ is cleared.
    if (!inside_)
      return EventStatus::kNotHandled;
    outsideDrag_ = true;
  }

  // The real buttons are compared with the remembered ones, because a release over another window
  // may never arrive here. If leftDown_ is set but the button is up, EvLButtonUp is sent now. A
  // left button found down is only noted, while a right one also sends EvRButtonDown.
  uint32_t buttons = ui::GetCurrentMouseButtons();
  bool left = (buttons & ui::kMouseButtonLeftBit) != 0;
  bool right = (buttons & ui::kMouseButtonRightBit) != 0;
  if (leftDown_ && !left) {
    leftDown_ = false;
    EvLButtonUp(lastX_, lastY_);
  } else if (!leftDown_ && left) {
    leftDown_ = true;
  }
  if (rightDown_ && !right) {
    rightDown_ = false;
    EvRButtonUp(lastX_, lastY_);
  } else if (!rightDown_ && right) {
    rightDown_ = true;
    EvRButtonDown(lastX_, lastY_);
  }
  EvMouseMove(lastX_, lastY_);
  // Copied after EvMouseMove, which is where a handler can ask for a cursor; LMouseCapture applies
  // the copies when its control is asked to set one.
  cursorType_.wanted = iMouseHandlerCursorType;
  cursorIconId_.wanted = iMouseHandlerIconId;
  cursorImageWanted_ = pMouseHandlerImageBuffer;
  // Moves are never claimed, whatever the handler did with them.
  return EventStatus::kNotHandled;
}

void LMouseHandler::tmntfTimer() {
  auto rested = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - lastMoveTime_);
  // With moves at 0 and 300 ms, the timer fires at 400 with only 100 ms of rest and is set for
  // another 300; the hover then comes at 700.
  if (rested.count() < kHoverMilliseconds) {
    hoverTimer_.TimerSet(kHoverMilliseconds - int(rested.count()), this);
    return;
  }
  // Uses the position of the last event MoveHandler took. The timer is not armed again here, so
  // the next hover needs a new move.
  EvMouseHover(lastX_, lastY_);
}

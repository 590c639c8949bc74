// LMouseHandler: the mix-in through which custom-painted windows and controls receive the
// mouse of one window, in pixels: left, right and middle buttons, double clicks, moves,
// entering and leaving, a hover after 400 ms at rest, and the two wheels (120 a notch,
// 1200 with Alt). Several handlers share a window: the window keeps a list of them (its
// property 'mhLs') and offers every mouse event to each, in the order they joined. A
// handler sets `consumed` during a button or wheel call to keep the event from the
// control underneath. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>

#include "llib/gui/timer_call_back.h"
#include "platform/ui/event_target.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

class LImageBuffer;
class LWindow;

class LMouseHandler {
public:
  LMouseHandler() = default;
  LMouseHandler(const LMouseHandler&) = delete;
  LMouseHandler& operator=(const LMouseHandler&) = delete;
  virtual ~LMouseHandler() { MouseHandlerDestroy(); }

  virtual void EvMouseIn() {}
  virtual void EvMouseOut() {}
  virtual void EvLButtonDown(int x, int y) { (void)x, (void)y; }
  virtual void EvDoubleClick(int x, int y) { (void)x, (void)y; }
  virtual void EvLButtonUp(int x, int y) { (void)x, (void)y; }
  virtual void EvRButtonUp(int x, int y) { (void)x, (void)y; }
  virtual void EvRButtonDown(int x, int y) { (void)x, (void)y; }
  virtual void EvMButtonDown(int x, int y) { (void)x, (void)y; }
  virtual void EvMButtonUp(int x, int y) { (void)x, (void)y; }
  virtual void EvMouseMove(int x, int y) { (void)x, (void)y; }
  virtual void EvMouseHover(int x, int y) { (void)x, (void)y; }
  virtual void EvMouseWheel(int x, int y, int delta) { (void)x, (void)y, (void)delta; }
  virtual void EvMouseHWheel(int x, int y, int delta) { (void)x, (void)y, (void)delta; }
  // The event's point in the window's content, less the origin.
  virtual void GetPointFromEvent(int& x, int& y, const platform::ui::Event& event);
  virtual bool InterestedInEvent(const platform::ui::Event& event) { return IsMouseOverWindow(event); }

  // Joins the window's list; true.
  bool MouseHandlerInit(LWindow& window);
  void MouseHandlerDestroy();
  bool IsMouseHandlerInitialised() const { return initialised_ == kInitialisedMarker; }
  LWindow* GetMouseWindow() const { return window_; }

  // The control under the mouse (the window's content view over no control) and the point
  // on the screen; false when the event is over no control of the window.
  static bool ParseEvent(const platform::ui::Event& event, platform::ui::Point& point, platform::ui::View** control);
  // Over the window's own area: not over buttons, check boxes, radio buttons, scroll bars,
  // tabs, icons or pop-up buttons, which take their clicks themselves.
  bool IsMouseOverWindow(const platform::ui::Event& event) const;
  // Not initialised, no window, or the window is disabled.
  bool ShouldIgnoreEvents() const;
  // The hover timer fired.
  void tmntfTimer();

  // The cursor wanted now, set by LGuiCursor; each handler takes it over on a move.
  static int iMouseHandlerCursorType;
  static int iMouseHandlerIconId;
  static LImageBuffer* pMouseHandlerImageBuffer;

  // Points are less this origin (a subclass may move it).
  int originX = 0;
  int originY = 0;
  // Set by a button or wheel call: the event counts as taken.
  bool consumed = false;
  // For a capture: wheel events count only over its control.
  bool wheelOverOnly = false;

protected:
  friend class LMouseHandlerList;
  static constexpr int kInitialisedMarker = 12345;
  static constexpr int kHoverMilliseconds = 400;

  void AddToList();
  void RemoveFromList();
  platform::ui::EventStatus ClickHandler(platform::ui::Event& event);
  platform::ui::EventStatus MoveHandler(platform::ui::Event& event);
  platform::ui::EventStatus TakeConsumed();

  struct CursorSetting {
    int wanted = 0;
    int applied = 0;
  };

  LWindow* window_ = nullptr;
  platform::ui::Window* windowRef_ = nullptr;
  bool inside_ = false;
  bool outsideDrag_ = false;
  CursorSetting cursorType_;
  CursorSetting cursorIconId_;
  LImageBuffer* cursorImageWanted_ = nullptr;
  LImageBuffer* cursorImageApplied_ = nullptr;
  bool leftDown_ = false;
  bool rightDown_ = false;
  bool middleDown_ = false;
  // Enter and leave come from a control's tracking area, not from moves.
  bool trackingArea_ = false;
  int initialised_ = 0;
  int lastX_ = 0;
  int lastY_ = 0;
  LTimerCallBack<LMouseHandler> hoverTimer_;
  std::chrono::steady_clock::time_point lastMoveTime_;
};

// LPaintControl: every custom-drawn control. It is bound to one user pane of its window
// (made with LWindow::AddPaintControl), draws that pane through a paint context, hears the
// pane's size, visibility, focus and state, and takes its mouse events. Repaints and
// scrolls may be asked from any thread: off the main thread they go through the shared
// request queue, which merges them per pane. Unbound (before Init, after the pane went)
// every request does nothing.
#pragma once

#include <atomic>

#include "llib/gui/mouse_capture.h"
#include "llib/gui/paint_surface.h"
#include "platform/ui/event_target.h"

class LWindow;
struct LPaintRequestRecord;

class LPaintControl : public LPaintSurface, public LMouseCapture {
public:
  LPaintControl() = default;
  ~LPaintControl() override;
  LPaintControl(const LPaintControl&) = delete;
  LPaintControl& operator=(const LPaintControl&) = delete;

  virtual void Paint(LPaintContext& ctx) = 0;
  virtual void EvSize() {}
  virtual void EvShow(bool visible) { (void)visible; }

  // The control id's view must exist. False when it does not.
  bool Init(LWindow& window, int id);
  void DestroyPaintControl();

  void Update();
  void Update(int x, int y, int width, int height);
  void UpdateNow();
  void UpdateNow(int x, int y, int width, int height);
  // Moves the rectangle's pixels (the whole view when width or height is 0).
  void Scroll(int dx, int dy, int x, int y, int width, int height);
  void UpdateSize();
  void EvPaint(LPaintContext& ctx);

  static LPaintControl* GetThisProperty(platform::ui::View* view);
  static LPaintControl* GetThisPropertySilent(platform::ui::View* view) { return GetThisProperty(view); }
  void SendParentInterWinMessage(int id, long a, long b);
  // The view's place in the top-level window, also when the owner is an embedded window.
  void GetPositionRealWindowPixels(int& x, int& y) const;

  platform::ui::View* GetView() const { return view_.load(); }
  // The view and the views around it are enabled (whether its window is active aside);
  // false unbound.
  bool IsViewEnabled() const;
  LWindow* GetOwnerWindow() const { return owner_; }
  int GetFocusPart() const { return focusPart_; }

  bool dimWhenDisabled = true;
  int cornerRadius = 0;
  // Width and height from the superview's bounds (scrolled content).
  bool sizeFromSuperview = false;

private:
  void Request(const int* rect, bool now);
  void Receive(const LPaintRequestRecord& record);
  platform::ui::EventStatus PaintControlEventHandler(platform::ui::Event& event);
  void ClipRounded(LPaintContext& ctx) const;

  std::atomic<platform::ui::View*> view_{nullptr};
  platform::ui::EventHandlerRef handler_ = 0;
  LWindow* owner_ = nullptr;
  int focusPart_ = 0;
};

// A paint control whose subclasses draw ahead of the pass.
class LPaintControlPrePaint : public LPaintControl {
public:
  using PaintData = LPaintContextPrepaint;
  virtual void Prepaint(LPaintContext& ctx) = 0;
  void Paint(LPaintContext& ctx) override { Prepaint(ctx); }
};

// Told by a time-line data control where it is now.
class LTimelineDataControlNotify {
public:
  virtual ~LTimelineDataControlNotify() = default;
  virtual void tdcnPositionChanged(int position) { (void)position; }
};

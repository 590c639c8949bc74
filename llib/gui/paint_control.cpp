/*
 * Binds a control object to one view, turns the view's events into calls on the control and passes
 * repaint and scroll requests to the view. Init makes the binding and DestroyPaintControl undoes
 * it, whether called by a new Init, the destructor or the view's dispose event. The atomic view
 * pointer is the shared state: null means unbound, and requests then return early. A draw event
 * becomes a paint context, which EvPaint dims and clips before handing it to Paint.
 */
#include "llib/gui/paint_control.h"

#include <cmath>

#include "llib/gui/paint_request_queue.h"
#include "llib/gui/window.h"
#include "llib/gui/window_codes.h"
#include "platform/main_queue/main_queue.h"
#include "platform/ui/view.h"
#include "platform/ui/window.h"

namespace ui = platform::ui;
using platform::ui::Event;
using platform::ui::EventStatus;
using platform::ui::View;

namespace {

constexpr uint32_t kTagPaintControl = platform::ui::FourCharCode("PaiN");
// Requests to move the focus on or back, not numbers of real parts; the focus event below resolves
// them.
constexpr int kFocusNext = -1;
constexpr int kFocusPrevious = -2;

}  // namespace

LPaintControl::~LPaintControl() { DestroyPaintControl(); }

bool LPaintControl::Init(LWindow& window, int id) {
  // An earlier binding is dropped first, so one object never serves two views; when the new id has
  // no view, the control stays unbound.
  DestroyPaintControl();
  View* view = window.FindControlHandle(id);
  if (!View::IsValid(view)) return false;
  owner_ = &window;
  // Stored as an LPaintControl pointer, the type GetThisProperty casts back to. A derived class
  // with several bases may have another address, so the types must match.
  view->SetProperty(kLPropertyCreator, kTagPaintControl, reinterpret_cast<intptr_t>(this));
  handler_ = view->InstallHandler({{ui::kEventClassControl, ui::kEventControlSetFocusPart},
                                   {ui::kEventClassControl, ui::kEventControlDispose},
                                   {ui::kEventClassControl, ui::kEventControlDraw},
                                   {ui::kEventClassControl, ui::kEventControlBoundsChanged},
                                   {ui::kEventClassControl, ui::kEventControlVisibilityChanged},
                                   {ui::kEventClassControl, ui::kEventControlActivate},
                                   {ui::kEventClassControl, ui::kEventControlDeactivate},
                                   {ui::kEventClassControl, ui::kEventControlEnabledStateChanged}},
                                  [this](Event& event) { return PaintControlEventHandler(event); });
  LPaintRequestQueue::Shared().AddReceiver(view, [this](const LPaintRequestRecord& r) { Receive(r); });
  // UpdateSize reads this pointer, so it must be stored first. Until then the event handler
  // answers that it handled nothing.
  view_.store(view);
  UpdateSize();
  MouseCaptureInit(window, view);
  view->SetOpaque(true);
  return true;
}

void LPaintControl::DestroyPaintControl() {
  // The exchange lets only the first caller do the teardown; a later call, such as the
  // destructor's after a dispose event, finds null and returns.
  View* view = view_.exchange(nullptr);
  if (view == nullptr) return;
  LPaintRequestQueue::Shared().RemoveReceiver(view);
  ui::EventTarget::RemoveHandler(handler_);
  handler_ = 0;
  // The view may already be gone, so only its property needs the validity check; the queue and
  // handler entries are removed either way.
  if (View::IsValid(view)) view->RemoveProperty(kLPropertyCreator, kTagPaintControl);
  MouseCaptureDestroy();
  owner_ = nullptr;
  surfaceWidth = surfaceHeight = 0;
}

bool LPaintControl::IsViewEnabled() const {
  View* view = view_.load();
  if (view == nullptr) return false;
  // One disabled ancestor is enough to disable the control.
  for (View* v = view; v != nullptr; v = v->GetSuperview())
    if (!v->IsEnabled()) return false;
  return true;
}

LPaintControl* LPaintControl::GetThisProperty(View* view) {
  if (!View::IsValid(view)) return nullptr;
  return reinterpret_cast<LPaintControl*>(view->GetPropertyOr(kLPropertyCreator, kTagPaintControl, 0));
}

void LPaintControl::Request(const int* rect, bool now) {
  View* view = view_.load();
  if (view == nullptr) return;
  // Off the main thread the view is not touched; the request is queued and comes back through
  // Receive. On the main thread it acts at once. A null rect means the whole view.
  if (!platform::main_queue::IsMainThread()) {
    LPaintRequestRect r;
    if (rect) r = {rect[0], rect[1], rect[2], rect[3]};
    LPaintRequestQueue::Shared().RequestRepaint(view, rect ? &r : nullptr, now);
    return;
  }
  if (rect)
    view->SetNeedsDisplayInRect({rect[0], rect[1], rect[2], rect[3]});
  else
    view->SetNeedsDisplay();
  if (now) view->RenderNow();
}

void LPaintControl::Update() { Request(nullptr, false); }
void LPaintControl::UpdateNow() { Request(nullptr, true); }
void LPaintControl::Update(int x, int y, int width, int height) {
  int rect[4] = {x, y, width, height};
  Request(rect, false);
}
void LPaintControl::UpdateNow(int x, int y, int width, int height) {
  int rect[4] = {x, y, width, height};
  Request(rect, true);
}

void LPaintControl::Scroll(int dx, int dy, int x, int y, int width, int height) {
  View* view = view_.load();
  if (view == nullptr) return;
  bool whole = width <= 0 || height <= 0;
  if (!platform::main_queue::IsMainThread()) {
    LPaintRequestRect r{x, y, width, height};
    LPaintRequestQueue::Shared().RequestScroll(view, dx, dy, whole ? nullptr : &r);
    return;
  }
  // An empty rectangle stands for the whole view, here and in Receive.
  view->ScrollRect(dx, dy, whole ? ui::Rect{} : ui::Rect{x, y, width, height});
}

void LPaintControl::Receive(const LPaintRequestRecord& record) {
  View* view = view_.load();
  // Time has passed since the request was queued, so the view is checked again.
  if (!View::IsValid(view)) return;
  if (!record.scrolls.empty()) {
    view->RenderNow();  // what waits to be drawn is on screen before its pixels move
    for (const LPaintRequestScroll& s : record.scrolls)
      view->ScrollRect(s.dx, s.dy, s.whole ? ui::Rect{} : ui::Rect{s.rect.x, s.rect.y, s.rect.width, s.rect.height});
  }
  // A record may carry scrolls alone. Repaints come after the scrolls, so the marked area is not
  // moved by them.
  if (!record.repaint) return;
  if (record.whole)
    view->SetNeedsDisplay();
  else
    view->SetNeedsDisplayInRect({record.rect.x, record.rect.y, record.rect.width, record.rect.height});
  if (record.now) view->RenderNow();
}

void LPaintControl::UpdateSize() {
  View* view = view_.load();
  if (!View::IsValid(view)) {
    surfaceWidth = surfaceHeight = 0;
    return;
  }
  // Scrolled content is larger than what shows, so its surface size is that of the view around it.
  // Without a superview the view's own frame is used.
  View* from = sizeFromSuperview && view->GetSuperview() ? view->GetSuperview() : view;
  ui::Rect frame = from->GetFrame();
  surfaceWidth = frame.width;
  surfaceHeight = frame.height;
}

void LPaintControl::ClipRounded(LPaintContext& ctx) const {
  LPaintTarget& t = *ctx.target;
  double r = cornerRadius;
  double w = surfaceWidth;
  double h = surfaceHeight;
  t.BeginPath();
  // The path runs one unit inside the surface. For 100 by 50 and a radius of 10 the top edge goes
  // from (11, 1) to (89, 1), and the arc then ends at (99, 11).
  t.MoveToPoint(1 + r, 1);
  t.AddLineToPoint(w - 1 - r, 1);
  t.AddArcToPoint(w - 1, 1, w - 1, 1 + r, r);
  t.AddLineToPoint(w - 1, h - 1 - r);
  t.AddArcToPoint(w - 1, h - 1, w - 1 - r, h - 1, r);
  t.AddLineToPoint(1 + r, h - 1);
  t.AddArcToPoint(1, h - 1, 1, h - 1 - r, r);
  t.AddLineToPoint(1, 1 + r);
  t.AddArcToPoint(1, 1, 1 + r, 1, r);
  t.ClosePath();
  t.Clip();
}

void LPaintControl::EvPaint(LPaintContext& ctx) {
  View* view = view_.load();
  if (view == nullptr || owner_ == nullptr || owner_->IsWindowMinimized() || ctx.target == nullptr) return;
  if (dimWhenDisabled) {
    ui::Window* window = view->GetWindow();
    bool inactive = window != nullptr && !window->IsActive();
    // An inactive window dims its controls even when they are enabled; a view without a window
    // does not count as inactive.
    if (inactive || !IsViewEnabled()) {
      // An opaque view keeps its last pixels: drawn at half strength over them, every
      // paint would show through the next (a running time display smeared its digits).
      if (view->IsOpaque()) ctx.Clear(LGuiColor::GetSysControlBackgroundColor());
      ctx.opacity = 0.5f;
      ctx.target->SetAlpha(0.5);
    }
  }
  // Clipping follows the clear above, so the corners outside the rounded path receive the
  // background colour too.
  if (cornerRadius != 0) ClipRounded(ctx);
  Paint(ctx);
}

EventStatus LPaintControl::PaintControlEventHandler(Event& event) {
  View* view = view_.load();
  if (view == nullptr) return EventStatus::kNotHandled;
  switch (event.GetKind()) {
    case ui::kEventControlDraw: {
      auto* target = event.GetPointer<LPaintTarget>(ui::kEventParamCGContextRef, ui::kTypePointer);
      auto* region = event.GetPointer<ui::Rect>(ui::kEventParamRgnHandle, ui::kTypePointer);
      if (target == nullptr) return EventStatus::kNotHandled;
      // Without a region the whole surface counts as the update area.
      ui::Rect area = region ? *region : ui::Rect{0, 0, surfaceWidth, surfaceHeight};
      // The view draws its bounds, whose origin scrolled content moves, as an HIView does.
      ui::Point bounds = view->GetBoundsOrigin();
      if (bounds.x != 0 || bounds.y != 0) {
        target->TranslateCTM(-bounds.x, -bounds.y);
        area.x += bounds.x;
        area.y += bounds.y;
      }
      // Subtracting the paint origin brings the area back to view coordinates for scrolled
      // content. With a bounds origin and paint origin of 30 down, a strip at y 10 becomes 40
      // above and 10 again here.
      LPaintContext ctx(target, {double(area.x - paintOriginX), double(area.y - paintOriginY), double(area.width),
                                 double(area.height)});
      ctx.view = view;
      EvPaint(ctx);
      return EventStatus::kHandled;
    }
    case ui::kEventControlSetFocusPart: {
      intptr_t current = focusPart_;
      intptr_t requested = 0;
      event.GetParameter(ui::kEventParamControlPart, ui::kTypeControlPart, &requested);
      intptr_t part = requested;
      // The control is a single stop: without focus it takes the request itself as its part, for
      // example -1, and with focus it answers 0, so the next request moves past it.
      if (requested == kFocusNext || requested == kFocusPrevious) part = current == 0 ? requested : 0;
      if (part != current) {
        focusPart_ = static_cast<int>(part);
        view->SetNeedsDisplay();
      }
      // The part actually taken goes back in the event for the sender to read.
      event.SetParameter(ui::kEventParamControlPart, ui::kTypeControlPart, part);
      return EventStatus::kHandled;
    }
    case ui::kEventControlActivate:
    case ui::kEventControlDeactivate:
    case ui::kEventControlEnabledStateChanged:
      Update();
      return EventStatus::kNotHandled;
    case ui::kEventControlBoundsChanged: {
      auto* bounds = event.GetPointer<ui::Rect>(ui::kEventParamCurrentBounds, ui::kTypePointer);
      // The event's bounds describe the view itself, which is the wrong size when the surface
      // follows the superview.
      if (sizeFromSuperview || bounds == nullptr) {
        UpdateSize();
      } else {
        surfaceWidth = bounds->width;
        surfaceHeight = bounds->height;
      }
      // Called after the surface size is stored, so an override already sees the new values.
      EvSize();
      return EventStatus::kNotHandled;
    }
    case ui::kEventControlVisibilityChanged:
      EvShow(view->IsVisible());
      return EventStatus::kNotHandled;
    case ui::kEventControlDispose:
      // Unbinds while the view is being disposed of, so no stale pointer stays behind; the control
      // object itself lives on and can be given to Init again.
      DestroyPaintControl();
      return EventStatus::kNotHandled;
    default:
      return EventStatus::kNotHandled;
  }
}

void LPaintControl::SendParentInterWinMessage(int id, long a, long b) {
  if (owner_ != nullptr) owner_->SendInterWinMessage(id, a, b);
}

void LPaintControl::GetPositionRealWindowPixels(int& x, int& y) const {
  x = y = 0;
  View* view = view_.load();
  if (view == nullptr || owner_ == nullptr) return;
  LWindow* top = owner_;
  if (!top->IsTopLevel()) {
    // An embedded owner is replaced by the window that holds the view; if none is found, the
    // position is asked of the owner itself.
    if (LWindow* found = LWindow::GetThisProperty(view->GetWindow())) top = found;
  }
  top->_GetControlPositionPixels(view, x, y);
}

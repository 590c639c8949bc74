/*
 * Paints a window's background when its root control is asked to draw. Solid colours and brushes
 * are filled straight into the target; stretched pictures and gradients are rendered once into a
 * cached picture of the client size, from which each draw copies the area it needs.
 * PaintBackgroundInit hooks the root control's events, and a change of size found there or at a
 * draw renders the cache again. After a change of mode or colours, Update is the call that shows
 * it.
 */
#include "llib/gui/paint_background.h"

#include "llib/gui/image_painter.h"
#include "llib/gui/window.h"
#include "platform/ui/view.h"

namespace ui = platform::ui;
using platform::ui::Event;
using platform::ui::EventStatus;

LPaintBackground::~LPaintBackground() {
  if (owner_ != nullptr) PaintBackgroundDestroy(*owner_);
}

void LPaintBackground::PaintBackgroundInit(LWindow& window) {
  owner_ = &window;
  window.GetClientSize(surfaceWidth, surfaceHeight);
  // A second call only takes the new owner and size, so the events are not hooked twice. Without a
  // root control nothing is hooked, and a later call can still do it.
  if (handler_ != 0 || window.GetRootControl() == nullptr) return;
  handler_ = window.GetRootControl()->InstallHandler({{ui::kEventClassControl, ui::kEventControlDraw},
                                                      {ui::kEventClassControl, ui::kEventControlBoundsChanged},
                                                      {ui::kEventClassControl, ui::kEventControlEnabledStateChanged},
                                                      {ui::kEventClassControl, ui::kEventControlActivate},
                                                      {ui::kEventClassControl, ui::kEventControlDeactivate}},
                                                     [this](Event& event) { return HandleRootEvent(event); });
}

void LPaintBackground::PaintBackgroundDestroy(LWindow& window) {
  (void)window;
  // The installed handler holds this object's address, so it has to be removed before the object
  // goes; the destructor comes through here too.
  ui::EventTarget::RemoveHandler(handler_);
  handler_ = 0;
  owner_ = nullptr;
}

void LPaintBackground::SetBackgroundSolidColor(const LGuiColorRef& c) {
  mode = kSolidColor;
  solidColor = c;
}

void LPaintBackground::Update() {
  if (owner_ == nullptr) return;
  int w = 0;
  int h = 0;
  owner_->GetClientSize(w, h);
  if (w < 1 || h < 1) return;
  surfaceWidth = w;
  surfaceHeight = h;
  // Rendered even at an unchanged size, unlike in UpdateIfResized, because the mode or colours may
  // have changed.
  PaintBackgroundBitmap(w, h);
  if (owner_->GetRootControl()) owner_->GetRootControl()->SetNeedsDisplay();
}

void LPaintBackground::UpdateBackgroundNow() {
  Update();
  if (owner_ != nullptr && owner_->GetRootControl()) owner_->GetRootControl()->RenderNow();
}

void LPaintBackground::UpdateBackground(int x, int y, int width, int height) {
  if (owner_ == nullptr) return;
  UpdateIfResized();
  if (owner_->GetRootControl()) owner_->GetRootControl()->SetNeedsDisplayInRect({x, y, width, height});
}

void LPaintBackground::UpdateIfResized() {
  if (owner_ == nullptr) return;
  int w = 0;
  int h = 0;
  owner_->GetClientSize(w, h);
  // PaintBackgroundInit already stores the size, so size alone would skip the first rendering; the
  // empty cache is what brings it about.
  if (w == surfaceWidth && h == surfaceHeight && !cached_.IsEmpty()) return;
  surfaceWidth = w;
  surfaceHeight = h;
  PaintBackgroundBitmap(w, h);
}

void LPaintBackground::PaintFill(LPaintContext& ctx, int width, int height) {
  switch (mode) {
    case kSolidColor:
      Clear(ctx, solidColor);
      break;
    case kBrush:
      FillRect(ctx, brush, 0, 0, width, height);
      break;
    case kStretchedPicture:
      if (sourcePicture != nullptr) sourcePicture->Draw(ctx.target, 0, 0, width, height);
      break;
    case kGradientHorizontal:
      FillRectGradientHorizontal(ctx, gradientFirst, gradientSecond, 0, 0, width, height);
      break;
    case kGradientVertical:
      FillRectGradientVertical(ctx, gradientFirst, gradientSecond, 0, 0, width, height);
      break;
    // kCachedPicture ends here and draws nothing: its picture is already in cached_.
    default:
      break;
  }
}

void LPaintBackground::PaintBackgroundBitmap(int width, int height) {
  // Solid colours and brushes need no cache, and in kCachedPicture mode a rendering would
  // overwrite the picture that is to be shown.
  if (mode == kSolidColor || mode == kBrush || mode == kCachedPicture || width < 1 || height < 1) return;
  ++cachedRenders;
  LImagePainter painter(cached_, width, height);
  PaintFill(painter.GetContext(), width, height);
}

void LPaintBackground::PaintSubBackground(LPaintContext& ctx) {
  if (mode == kSolidColor || mode == kBrush) {
    PaintFill(ctx, surfaceWidth, surfaceHeight);
    return;
  }
  UpdateIfResized();
  int x = int(ctx.updateX);
  int y = int(ctx.updateY);
  int w = int(ctx.updateWidth);
  int h = int(ctx.updateHeight);
  // Source and destination are the same rectangle, so the copy is never scaled and touches only
  // the area being updated.
  cached_.DrawSubImage(ctx.target, x, y, w, h, x, y, w, h);
}

void LPaintBackgroundCustom::PaintSubBackground(LPaintContext& ctx) {
  // The fill is drawn afresh at every draw, without the cache, and PaintBackground goes on top of
  // it.
  PaintFill(ctx, surfaceWidth, surfaceHeight);
  PaintBackground(ctx);
}

EventStatus LPaintBackground::HandleRootEvent(Event& event) {
  if (event.GetKind() != ui::kEventControlDraw) {
    // Activation and state changes keep the size: the picture stays as it is.
    UpdateIfResized();
    if (owner_ != nullptr && owner_->GetRootControl()) owner_->GetRootControl()->SetNeedsDisplay();
    // Not handled, so that these events still reach whoever else waits for them.
    return EventStatus::kNotHandled;
  }
  auto* target = event.GetPointer<LPaintTarget>(ui::kEventParamCGContextRef, ui::kTypePointer);
  auto* region = event.GetPointer<ui::Rect>(ui::kEventParamRgnHandle, ui::kTypePointer);
  if (target == nullptr) return EventStatus::kNotHandled;
  // Without a region the whole surface is drawn.
  ui::Rect area = region ? *region : ui::Rect{0, 0, surfaceWidth, surfaceHeight};
  LPaintContext ctx(target, {double(area.x), double(area.y), double(area.width), double(area.height)});
  PaintSubBackground(ctx);
  return EventStatus::kHandled;
}

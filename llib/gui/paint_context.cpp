#include "llib/gui/paint_context.h"

#include "llib/gui/paint_surface.h"
#include "platform/ui/view.h"

LPaintContext::LPaintContext() = default;

LPaintContext::LPaintContext(LPaintTarget* t, const platform::paint::RectF& rect)
    : target(t),
      updateX(float(rect.x)),
      updateY(float(rect.y)),
      updateWidth(float(rect.width)),
      updateHeight(float(rect.height)) {
  if (target) target->TranslateCTM(0.5, 0.5);
}

void LPaintContext::GetClientAreaDimensions(int& width, int& height) {
  if (view && platform::ui::View::IsValid(view)) {
    platform::ui::Rect frame = view->GetFrame();
    width = frame.width;
    height = frame.height;
    return;
  }
  width = int(updateWidth);
  height = int(updateHeight);
}

void LPaintContext::SetTextColor(const LGuiColorRef& c) { textColor = LGuiColorAlpha(c, 255); }
void LPaintContext::SetTextOutlineColor(const LGuiColorRef& c) { textOutlineColor = LGuiColorAlpha(c, 255); }
void LPaintContext::Clear(const LGuiColorRef& c) { LPaintSurface::Clear(*this, c); }

LPaintContextPrepaint::LPaintContextPrepaint(const LPaintContext& from) : source(from) {
  target = from.target;
  updateX = from.updateX;
  updateY = from.updateY;
  updateWidth = from.updateWidth;
  updateHeight = from.updateHeight;
}

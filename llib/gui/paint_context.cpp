/*
 * Keeps the font, colour and target state of one painting pass. The context's text colours are the
 * master copy: setting a colour also changes the current font, and setting a font gives it the
 * context's colours.
 */
#include "llib/gui/paint_context.h"

#include "llib/gui/paint_surface.h"
#include "platform/ui/view.h"

namespace {

LGuiFont DefaultFont() {
  LGuiFont font(14);
  font.backgroundColor = LGuiColorAlpha(255, 255, 255, 255);
  return font;
}

}  // namespace

// Copying font here relies on it being declared before previousFont.
LPaintContext::LPaintContext() : font(DefaultFont()), previousFont(font) {}

LPaintContext::LPaintContext(LPaintTarget* t, const platform::paint::RectF& rect)
    : LPaintContext(t, rect, DefaultFont()) {}

LPaintContext::LPaintContext(LPaintTarget* t, const platform::paint::RectF& rect, const LGuiFont& f)
    : target(t),
      updateX(float(rect.x)),
      updateY(float(rect.y)),
      updateWidth(float(rect.width)),
      updateHeight(float(rect.height)),
      font(f),
      previousFont(f) {
  if (target) target->TranslateCTM(0.5, 0.5);
}

void LPaintContext::GetClientAreaDimensions(int& width, int& height) {
  // A view that is gone falls back to the update rectangle, where 99.7 becomes 99.
  if (view && platform::ui::View::IsValid(view)) {
    platform::ui::Rect frame = view->GetFrame();
    width = frame.width;
    height = frame.height;
    return;
  }
  width = int(updateWidth);
  height = int(updateHeight);
}

void LPaintContext::SetFont(const LGuiFont& f) {
  // Only one step is remembered: after two calls, RestoreDefaultFont returns to the first font
  // set, not to the one before it.
  previousFont = font;
  font = f;
  font.SetColor(textColor);
  font.SetOutlineColor(textOutlineColor);
  font.outlineWidth = textOutlineWidth;
}

void LPaintContext::SetFont(const LFontAttributes& a) {
  LGuiFont f(a.size, (a.flags & LFontAttributes::kBold) != 0,
             (a.flags & LFontAttributes::kUnderline) != 0,
             (a.flags & LFontAttributes::kItalic) != 0, a.faceName,
             (a.flags & LFontAttributes::kStrikethrough) != 0);
  SetFont(f);
}

void LPaintContext::RestoreDefaultFont(const LGuiFont&) {
  font = previousFont;
  font.SetColor(textColor);
}

void LPaintContext::SetTextColor(const LGuiColorRef& c) {
  textColor = LGuiColorAlpha(c, 255);
  font.SetColor(textColor);
}

void LPaintContext::SetTextOutlineColor(const LGuiColorRef& c) {
  textOutlineColor = LGuiColorAlpha(c, 255);
  font.SetOutlineColor(textOutlineColor);
}
void LPaintContext::Clear(const LGuiColorRef& c) { LPaintSurface::Clear(*this, c); }

// The default base constructor leaves the target alone, so the half-pixel shift made by the source
// context is not applied twice. The source is held by reference and must outlive this object.
LPaintContextPrepaint::LPaintContextPrepaint(const LPaintContext& from) : source(from) {
  target = from.target;
  font = from.font;
  previousFont = from.previousFont;
  updateX = from.updateX;
  updateY = from.updateY;
  updateWidth = from.updateWidth;
  updateHeight = from.updateHeight;
}

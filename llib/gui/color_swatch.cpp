/*
 * Keeps one colour, paints it inside a double frame and turns mouse events into cursor changes and
 * receiver calls; the setters all go through SetChannel, so a new value always asks for a repaint.
 */
#include "llib/gui/color_swatch.h"

#include "llib/gui/gui_cursor.h"
#include "llib/gui/window.h"
#include "platform/ui/cursor.h"

void LColorSwatch::SetChannel(uint16_t& channel, unsigned char value) {
  channel = uint16_t(value << 8);
  Update();
}

void LColorSwatch::SetRed(unsigned char value) { SetChannel(colour_.red, value); }
void LColorSwatch::SetGreen(unsigned char value) { SetChannel(colour_.green, value); }
void LColorSwatch::SetBlue(unsigned char value) { SetChannel(colour_.blue, value); }

// Without a view it paints as if disabled. The frames take one pixel each, so a 60 by 40 swatch
// shows its colour from (2,2) to (57,37). The focus rectangle comes last, or the frames would
// cover it.
void LColorSwatch::Paint(LPaintContext& ctx) {
  platform::ui::View* view = GetView();
  bool enabled = view != nullptr && view->IsEnabled();
  Clear(ctx, enabled ? colour_ : LGuiColor::GetSysControlBackgroundColor());
  LGuiSolidBrush border(LGuiColor::GetSysInactiveBorderColor());
  DrawFrame(ctx, border, 0, 0, surfaceWidth, surfaceHeight);
  DrawFrame(ctx, border, 1, 1, surfaceWidth - 2, surfaceHeight - 2);
  LWindow* owner = GetOwnerWindow();
  if (owner != nullptr && view != nullptr && owner->GetFocus() == view) DrawFocusRect(ctx);
}

void LColorSwatch::EvLButtonDown(int x, int y) {
  if (receiver_ != nullptr) receiver_->ColorSwatchClicked(GetView(), x, y);
}

void LColorSwatch::EvMouseMove(int x, int y) {
  (void)x, (void)y;
  LGuiCursor::SetCursor(platform::ui::kThemePointingHandCursor);
}

void LColorSwatch::EvMouseOut() { LGuiCursor::SetCursor(platform::ui::kThemeArrowCursor); }

/*
 * Draws a time as centred text and, if Init was given a listener, also answers the mouse; that one
 * pointer decides whether hovering, the hand cursor and clicks have an effect.
 */
#include "ui/video_position_control.h"

#include "llib/gui/gui_cursor.h"
#include "llib/media/video_position_text.h"

namespace {
constexpr int kPointingHand = 10;
}

LVideoPositionControl::~LVideoPositionControl() {
  // EvMouseOut leaves the cursor as it is, so a clickable control puts it back here even when the
  // mouse has already left.
  if (hover_ || listener_ != nullptr) LGuiCursor::Restore();
}

bool LVideoPositionControl::Init(LWindow& window, int id, LVideoPositionControlNotify* listener) {
  id_ = id;
  listener_ = listener;
  return LPaintControl::Init(window, id);
}

void LVideoPositionControl::GetText(char* text) const { LVideoPositionToText(position_, text, rounded); }

void LVideoPositionControl::Prepaint(LPaintContext& ctx) {
  if (withBackground) ctx.Clear(background);
  ctx.SetFont(font_);
  // Tested before hover_, so a disabled control stays grey under the mouse.
  if (IsRealWindowOrControlDisabled())
    ctx.SetTextColor(LGuiColor::FromChannels(0x8000, 0x8000, 0x8000));
  else if (hover_)
    ctx.SetTextColor(LGuiColor::GetSysHighlightColor());
  else
    ctx.SetTextColor(LGuiColor::GetSysButtonTextColor());
  char text[260];
  GetText(text);
  DrawTextVertHorzCenter(ctx, text);
}

void LVideoPositionControl::EvLButtonDown(int, int) {
  if (listener_ != nullptr) listener_->pcnControlClicked(id_);
}

void LVideoPositionControl::EvMouseMove(int, int) {
  if (listener_ != nullptr) LGuiCursor::SetCursor(kPointingHand);
}

void LVideoPositionControl::EvMouseIn() {
  if (listener_ == nullptr) return;
  hover_ = true;
  Update();
}

void LVideoPositionControl::EvMouseOut() {
  hover_ = false;
  Update();
}

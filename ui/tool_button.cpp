/*
 * Follows the mouse over a small painted button and sends its command on a release over it or on a
 * double click. The event methods change two things, the press state and whether the mouse is
 * inside, and ask for a repaint after each change; Prepaint draws from both.
 */
#include "ui/tool_button.h"

#include <cstdio>

#include "llib/gui/gui_brush.h"
#include "llib/gui/window.h"

QMToolButton::QMToolButton(int command, int picture, const char* tip) : command_(command) {
  if (icon_.LoadFromResource(picture)) icon_.CreateDisabledAndDown();
  if (tip != nullptr) std::snprintf(tip_, sizeof tip_, "%s", tip);
}

void QMToolButton::SendCommand() {
  if (LWindow* window = GetOwnerWindow()) window->SendCommand(command_);
}

void QMToolButton::EvMouseIn() {
  inside_ = true;
  state_ = kHover;
  Update();
}

void QMToolButton::EvMouseOut() {
  inside_ = false;
  state_ = kNormal;
  Update();
}

void QMToolButton::EvMouseMove(int x, int y) {
  bool inside = x >= 0 && x < surfaceWidth && y >= 0 && y < surfaceHeight;
  if (inside == inside_) return;
  inside_ = inside;
  Update();
}

void QMToolButton::EvLButtonDown(int, int) {
  // With the capture held, moves and the release still arrive when the mouse has left the button.
  SetCapture();
  state_ = kPressed;
  Update();
}

void QMToolButton::EvLButtonUp(int x, int y) {
  ReleaseCapture();
  // A release on the far edge still counts as a click.
  if (x < 0 || x > surfaceWidth || y < 0 || y > surfaceHeight) return;
  state_ = kHover;
  Update();
  // Sent last, so the button's state is settled before any handler of the command runs.
  SendCommand();
}

void QMToolButton::EvDoubleClick(int, int) {
  state_ = kPressed;
  Update();
  SendCommand();
}

void QMToolButton::Prepaint(LPaintContext& ctx) {
  // A held button looks pressed only while the mouse is over it; a move off it clears inside_ but
  // keeps the pressed state.
  bool down = state_ == kPressed && inside_;
  Clear(ctx, down ? LGuiColor::FromChannels(0xAD00, 0xAD00, 0xAD00) : LGuiColor::GetSysControlBackgroundColor());
  const LGuiJPG& picture = down ? icon_.pressed : icon_.normal;
  picture.DrawTransparent(ctx.target, (surfaceWidth - 16) / 2, (surfaceHeight - 16) / 2, 16, 16, 1.0f);
  DrawFrame(ctx, LGuiSolidBrush(LGuiColor::GetSysActiveBorderColor()), 0, 0, surfaceWidth, surfaceHeight);
}

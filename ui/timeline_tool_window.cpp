/*
 * Holds the palette's buttons in two slots, places the window beside the mouse and passes clicks
 * on to the parent. Buttons have to be added before Open, because InitDialog registers a paint
 * control and a tooltip only for the slots filled by then. Open creates the window first, then
 * sizes it by Place and lays the buttons out.
 */
#include "ui/timeline_tool_window.h"

#include "platform/ui/view.h"

void QMTimelineToolWindow::AddToolButton(int command, int picture, const char* tip) {
  for (auto& slot : buttons_) {
    if (slot) continue;
    slot = std::make_unique<QMToolButton>(command, picture, tip);
    return;
  }
}

int QMTimelineToolWindow::GetButtonCount() const {
  int count = 0;
  for (const auto& slot : buttons_) count += slot ? 1 : 0;
  return count;
}

// x is an offset inside bounds, while mx and my are screen pixels. With bounds from 100 to 900 and
// x at 760, two buttons would start at 884 and end at 944, past the edge, so for a mouse at 860
// they start at 860 - 84 = 776.
LRectangle QMTimelineToolWindow::Place(int buttons, int x, const LRectangle& bounds, int mx, int my) {
  int width = kButtonSize * buttons;
  int left = bounds.left + x + 24;
  // 15 is half a button, which centres the row on the mouse; the top edge of bounds wins when that
  // would reach above it.
  int top = my - 15 >= bounds.top ? my - 15 : bounds.top;
  // Near the bottom edge the palette is lifted to end on it.
  if (my - 15 >= bounds.top && my + 15 > bounds.bottom) top = bounds.bottom - kButtonSize;
  // Near the right edge it opens on the mouse's left.
  if (left + width > bounds.right) left = mx - (width + 24);
  return {left, top, left + width, top + kButtonSize};
}

bool QMTimelineToolWindow::Open(LWindow* parent, int x, const LRectangle& bounds) {
  parent_ = parent;
  // Never activated: keys typed while it is up still reach the timeline, which closes it.
  if (!OpenBlankPopupNoActivates(parent ? parent->GetWindowRef() : nullptr)) return false;
  platform::ui::Point mouse = platform::ui::View::GetMouseLocation();
  LRectangle at = Place(GetButtonCount(), x, bounds, mouse.x, mouse.y);
  MoveWindowPixels(at.left, at.top, at.GetWidth(), at.GetHeight());
  LayoutControls(at.GetWidth(), at.GetHeight());
  RedrawWindow();
  return true;
}

void QMTimelineToolWindow::InitDialog() {
  for (auto& slot : buttons_) {
    if (!slot) continue;
    AddPaintControl(slot->GetCommand());
    slot->Init(*this, slot->GetCommand());
    AddTool(tooltip_, slot->GetCommand(), slot->GetTip());
  }
  SetFloating(false);
}

void QMTimelineToolWindow::LayoutControls(int, int) {
  int i = 0;
  for (auto& slot : buttons_)
    if (slot) MoveControlPixels(slot->GetCommand(), kButtonSize * i++, 0, kButtonSize, kButtonSize);
}

void QMTimelineToolWindow::Command(int id, int) {
  // Posted, so the parent acts on the click after the button's own handler has returned.
  if (parent_ != nullptr) parent_->PostInterWinMessage(id, 0, 0);
}

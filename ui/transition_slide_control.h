// LVideoTransitionSlideControl: the diagram of a Slide or Bounce dialog in which the user drags
// where one clip is. It stands for an area three pictures wide and three high: the middle
// cell is the picture and the clip's rectangle, a cell in size, goes from the left or top
// cell (position 0) over the middle (50) to the right or bottom one (100). A drag snaps the
// rectangle onto the cells' edges unless Shift is held, and each move is told to the owner
// as an inter-window message (message id, this diagram, 0).
#pragma once

#include "llib/gui/gui_cursor.h"
#include "llib/gui/gui_pen.h"
#include "llib/gui/key.h"
#include "llib/gui/paint_control.h"
#include "llib/gui/tip_with_check.h"
#include "llib/gui/trackable_tool_tip.h"

class LVideoTransitionSlideControl : public LPaintControlPrePaint, public LTipWithCheck<LTrackableToolTip> {
public:
  LVideoTransitionSlideControl(LWindow& owner, int messageId, const char* tipText, bool firstClip);
  ~LVideoTransitionSlideControl() override;

  // Binds the diagram to the owner's user pane.
  bool Init(int id);
  // The rectangle from x and y.
  void SetFramePosition();

  void Prepaint(LPaintContext& ctx) override;
  void EvLButtonDown(int px, int py) override;
  void EvDoubleClick(int px, int py) override { EvLButtonDown(px, py); }
  void EvLButtonUp(int px, int py) override;
  void EvMouseMove(int px, int py) override;
  void EvMouseOut() override;
  // The keys of the owner, which hands them on: during a drag, Shift alone re-runs the drag
  // step at the last pointer, so that snapping follows the key at once. False for other
  // keys, and for Shift outside a drag, which go on to the dialog and the other diagram.
  bool EvKeyDown(LKey key);
  bool EvKeyUp(LKey key);

  // The drag step at the pointer; snapping unless shift is set.
  void DragTo(int px, int py, bool shift);

  bool IsFirstClip() const { return firstClip_; }
  bool IsHovering() const { return hovering_; }
  int GetLeft() const { return left_; }
  int GetTop() const { return top_; }
  int GetRight() const { return right_; }
  int GetBottom() const { return bottom_; }
  int GetGuideX() const { return guideX_; }
  int GetGuideY() const { return guideY_; }

  // Percent, 0 to 100, as in the settings text.
  int x = 50;
  int y = 50;

private:
  bool Over(int px, int py) const { return px >= left_ && px < right_ && py >= top_ && py < bottom_; }
  void ShowHover(int px, int py);

  char tipText_[260] = {};
  bool hovering_ = false;
  int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  LGuiSolidPen guidePen_;
  LGuiSolidPen outlinePen_;
  int guideX_ = -1, guideY_ = -1;
  int grabX_ = 0, grabY_ = 0;
  int lastX_ = 0, lastY_ = 0;
  bool firstClip_;
  LWindow& owner_;
  int messageId_;
};

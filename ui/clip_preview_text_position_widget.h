// QMClipPreviewTextPositionWidget: the overlay that drags a text clip's text over the
// preview picture. The offsets are fractions of the picture (-1 to 1 each way, 0 the
// centred text); while the user drags, a dotted frame shows where the text goes, and the
// pane hears each change and the end of the drag. With Shift up, offsets near the centre
// snap to it; a locked direction does not move.
#pragma once

#include "llib/gen/rectangle.h"
#include "ui/clip_preview_children.h"
#include "ui/widget_base.h"

class QMClipPreviewTextPositionWidget : public QMWidgetBase, public QMClipPreviewTextPosition {
public:
  static constexpr float kSnap = 0.05f;

  explicit QMClipPreviewTextPositionWidget(QMWidgetNotifyee* notifyee = nullptr) : QMWidgetBase(notifyee) {}

  // The current and the old offsets.
  void SetOffsets(float x, float y) override;
  void GetOffsets(float& x, float& y) override { x = x_, y = y_; }
  void GetOldOffsets(float& x, float& y) override { x = oldX_, y = oldY_; }
  bool IsChanging() override { return dragging_; }
  void SetLocking(bool horizontal, bool vertical) { lockX_ = horizontal, lockY_ = vertical; }
  // The text's rectangle: the picture moved by the offsets.
  void GetPositionRect(LRectangle& rect) const;
  // The picture of the last paint.
  const LRectangle& GetPicture() const { return picture_; }
  void SetPicture(const LRectangle& picture) { picture_ = picture; }

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvDoubleClick(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

private:
  bool lockX_ = false, lockY_ = false;
  LRectangle picture_;
  float oldX_ = 0, oldY_ = 0, x_ = 0, y_ = 0;
  bool dragging_ = false, moved_ = false;
  int pressX_ = 0, pressY_ = 0;
  LRectangle pressRect_;
  int lastX_ = -1, lastY_ = -1;
};

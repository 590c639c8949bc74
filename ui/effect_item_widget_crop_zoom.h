// QMEffectItemWidgetCropZoom: the rectangle kept by "Crop" and "Zoom", drawn over the effects
// dialog's preview with the rest of the picture darkened. Its four corners, four edges and
// inside drag it; while the panel forces an aspect ratio only the edges and the inside move
// it and every edge keeps the ratio. The selection is in fractions of the picture and its
// corners are not ordered (a rectangle dragged past itself stays flipped).
#pragma once

#include "project/preview_widget_geometry.h"
#include "ui/effect_widget_base.h"

class QMEffectItemWidgetCropZoom : public QMEffectWidgetBase {
public:
  enum MoveType { kNone, kTopLeft, kTop, kTopRight, kLeft, kInside, kRight, kBottomLeft, kBottom, kBottomRight };
  // Handle indices: corners, then edges.
  enum Handle { kHandleTopLeft, kHandleTopRight, kHandleBottomRight, kHandleBottomLeft,
                kHandleLeft, kHandleTop, kHandleRight, kHandleBottom, kHandleCount };

  explicit QMEffectItemWidgetCropZoom(QMWidgetNotifyee& notifyee) : QMEffectWidgetBase(notifyee) {}

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvDoubleClick(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

  // The move type a press at (x, y) starts; the handles must be current.
  int UpdateMoveType(int x, int y) const;
  // The selection in control pixels; the handles from it, kept inside the picture.
  QMPointRect GetSelectedPixelRect() const;
  void RefreshCornersRect();
  const QMPointRect& GetHandle(int index) const { return handles_[index]; }

  // One edge placed at v (a fraction of the picture); the other axis keeps its centre and
  // order and takes the forced ratio's extent.
  void MoveTopRestrained(double v);
  void MoveBottomRestrained(double v);
  void MoveLeftRestrained(double v);
  void MoveRightRestrained(double v);
  // Fits the width to the height at the forced ratio; nothing while unlocked.
  void UpdateSelection();

  // Locked at ratio (width / height), when it is a usable one; unlocked otherwise.
  void Lock(double ratio);
  void Unlock();
  bool IsLocked() const { return aspectLocked_; }
  double GetForcedRatio() const { return forcedRatio_; }
  double GetPictureRatio() const { return pictureRatio_; }
  int GetMoveType() const { return moveType_; }

  // Fractions of the picture (the effect's values / 100). A selection with a corner that is
  // not a number is drawn and dragged as the whole picture.
  void SetSelection(const QMPointRect& selection);
  const QMPointRect& GetSelection() const { return selection_; }

private:
  // Forced ratio over picture ratio: the selection's width over its height in fractions.
  double Ratio() const;
  bool HasPicture() const { return picture_.right > picture_.left && picture_.bottom > picture_.top; }
  void MoveSelectRect(int x, int y);
  void FinishRestrained();
  void UpdateCursor(int x, int y);
  void DrawHandle(LPaintContext& ctx, const QMPointRect& handle, bool filled) const;

  int moveType_ = kNone;
  QMPointRect selection_{0, 0, 1, 1};
  QMPointRect handles_[kHandleCount];
  bool aspectLocked_ = false;
  double forcedRatio_ = 1.0;
  double pictureRatio_ = 1.0;
  bool buttonDown_ = false, moved_ = false;
  int lastX_ = 0, lastY_ = 0;
  LRectangle picture_;
};

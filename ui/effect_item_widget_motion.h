// QMEffectItemWidgetMotion: the handles of "Motion" over the effects dialog's preview: the
// picture's frame (drag it to move the picture), a rotation handle on a circle of radius 75
// about the picture's centre and a scale handle on the diagonal from the centre towards the
// bottom right. A drag reports every step to the panel, which writes the effect, and its end
// once. Values are read from the effect at the widget's position.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_widget_base.h"

class QMEffectItemWidgetMotion : public QMEffectWidgetBase {
public:
  static constexpr int kRadius = 75;
  static constexpr int kHandle = 13;
  // Under this the picture has no room for the handles and no drag starts.
  static constexpr int kSmallestPicture = 27;

  QMEffectItemWidgetMotion(QMWidgetNotifyee& listener, const LEffectMotion& item);

  bool EvLButtonDown(int x, int y) override;
  bool EvLButtonUp(int x, int y) override;
  bool EvDoubleClick(int x, int y) override;
  bool EvMouseMove(int x, int y) override;
  void EvMouseOut() override;
  void EvPaint(LPaintContext& ctx, LRectangle& picture) override;

  void GetPositionRect(LRectangle& rect) const;
  void GetRotateHandleRect(LRectangle& rect) const;
  void GetScaleHandleRect(LRectangle& rect) const;
  void GetScaleHandleRectRange(LRectangle& rect) const;
  void UpdateTips(int x, int y);

  // The values of the drag under way (or of the last paint).
  double GetRotation() const { return rotation_; }
  double GetHorizontal() const { return horizontal_; }
  double GetVertical() const { return vertical_; }
  double GetScale() const { return scale_; }
  const LRectangle& GetPicture() const { return picture_; }
  void SetPicture(const LRectangle& picture) { picture_ = picture; }
  bool IsDragging() const { return rotating_ || scaling_ || moving_; }

private:
  // The effect's values at the position into the drag values.
  void TakeValues();
  void ClearFlags() { overRotate_ = rotating_ = overScale_ = scaling_ = moving_ = false; }

  const LEffectMotion& item_;
  LRectangle picture_;
  int pressX_ = 0, pressY_ = 0;
  int lastX_ = -1, lastY_ = -1;
  bool overRotate_ = false, rotating_ = false, overScale_ = false, scaling_ = false, moving_ = false;
  LRectangle pressFrame_;
  double rotation_ = 0, horizontal_ = 0, vertical_ = 0, scale_ = 1.0;
  bool changed_ = false;
};

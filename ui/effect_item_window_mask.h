// QMEffectItemWindowMask: the panel of "Mask": a feathering track bar and an add-keyframe
// button over one lane. The polygon itself is edited with its widget on the preview; the
// lane shows the polygon's keyframes as one row of markers (the first point's x keys), and
// moving or deleting a marker moves or deletes the keys of that index of every point. The
// panel shows no preset controls.
#pragma once

#include "llib/effects/mask_effect_record.h"
#include "llib/gui/paint_background.h"
#include "ui/effect_item_window_base.h"
#include "ui/effect_item_widget_mask.h"

class QMEffectItemWindowMask : public QMEffectItemWindowBase, public LPaintBackgroundCustom {
public:
  static constexpr int kAddKey = 4000;
  static constexpr int kLabel = 4001;
  static constexpr int kTrackBar = 4002;
  static constexpr int kCmResetMask = QMEffectItemWidgetMask::kCmResetMask;
  static constexpr int kCmDeleteAllKeys = 5001;
  static constexpr int kCmDeleteKey = 5002;
  static constexpr int kCmFeathering = 5003;
  static constexpr int kCmFeatheringEnd = 5004;
  // The lane's markers lie on its middle, 30 pixels under the body's top.
  static constexpr int kLaneMiddle = 30;

  QMEffectItemWindowMask(LWindow& dialog, int id, LEffectMask& item, const LVideoTimeLineControl& timeline);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void DestroyPanel() override;
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void EvKeyFrameMouseDown(int x, int y) override;
  void EvKeyFrameMouseMove(int x, int y) override;
  void EvKeyFrameMouseUp(int x, int y) override;
  void EvKeyFrameRMouseDown(int x, int y) override;
  void UpdateSelectedKeys() override;
  bool GetSelectedKeyInfo(double&, bool&, int&, double&) const override { return false; }
  void EvPositionChange(double) override {}
  void EvWidgetChanged(QMWidgetBase& widget) override;
  void EvWidgetFinishedChanging(QMWidgetBase& widget) override;
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;
  QMWidgetBase* GetWidget() override { return &widget_; }

  // The first key, over every point's x keys in order, within 3 pixels of x on the lane's
  // middle (y in the panel's coordinates); null elsewhere.
  LAnimationKey<double>* GetMaskKeyAtPoint(int x, int y);
  QMEffectItemWidgetMask& GetMaskWidget() { return widget_; }
  // The time bounds of the key being dragged (fractions of the clip).
  double GetDragLower() const { return lower_; }
  double GetDragUpper() const { return upper_; }

protected:
  // The lane's menu: one item, with command.
  virtual void ShowLaneMenu(int command, const char* text);

private:
  // The four corners of the frame, without keyframes.
  void ResetMask();
  // Index of the key in the first point's x keys; -1 when it is not one of them.
  int FirstLaneIndex(const LAnimationKeyBase* key) const;
  // Every point's x and y key of index k, where the point has one.
  template <class Each>
  void ForKeysOfIndex(int k, Each each);

  LEffectMask& mask_;
  QMEffectItemWidgetMask widget_;
  double lower_ = 0, upper_ = 1;
  LAnimationKey<double>* laneMenuKey_ = nullptr;
  int draggedIndex_ = -1;
};

// QMEffectItemWindowCropZoom: the panel of "Crop" and "Zoom": value rows for the two corners
// in percent of the frame (X1, Y1, X2, Y2), a forced aspect ratio ("None", "4:3", "16:9")
// and, for Zoom, whether the output keeps the aspect ratio. Its widget drags the rectangle
// over the preview; a forced ratio makes a typed corner move the widget's edge with the
// ratio kept, which rewrites the other corners.
#pragma once

#include "llib/effects/geometry_effect_records.h"
#include "ui/effect_item_widget_crop_zoom.h"
#include "ui/effect_item_window_rows.h"
#include "ui/effect_value_row.h"

class QMEffectItemWindowCropZoom : public QMEffectItemWindowRows {
public:
  static constexpr QMEffectValueRowIds kX1{4000, 4001, 4002, 5002, 4003, 5001, 6000, 5013};
  static constexpr QMEffectValueRowIds kY1{4010, 4011, 4012, 5004, 4013, 5003, 6002, 5014};
  static constexpr QMEffectValueRowIds kX2{4020, 4021, 4022, 5010, 4023, 5009, 6001, 5015};
  static constexpr QMEffectValueRowIds kY2{4030, 4031, 4032, 5012, 4033, 5011, 6003, 5016};
  static constexpr int kAspectLabel = 4035, kNone = 4036, k4By3 = 4037, k16By9 = 4038, kKeepAspect = 4039;
  // Armed as the panel is built, which is before the dialog has settled its size.
  static constexpr int kTimerLayout = 5051;
  static constexpr unsigned kLayoutDelay = 50;

  // zoom: the effect is a Zoom, which shows kKeepAspect.
  QMEffectItemWindowCropZoom(LWindow& dialog, int id, LEffectCrop& item, const LVideoTimeLineControl& timeline,
                             bool zoom);

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void EvTimer(int id) override;
  void EvPositionChange(double percent) override;
  void EvWidgetChanged(QMWidgetBase& widget) override;
  void Command(int id, int code) override;
  void EvKeyFrameMouseDown(int x, int y) override;
  void EvKeyFrameMouseMove(int x, int y) override;
  void UpdateSelectedKeys() override;
  QMWidgetBase* GetWidget() override { return &widget_; }

  QMEffectItemWidgetCropZoom& GetCropWidget() { return widget_; }

  // 0 none, 1 4:3, 2 16:9, from a stored restraint.
  static int RestraintMode(double restraint);
  // The four corner keys, in percent, moved into 0..100 keeping their sizes; the key that
  // held the lesser of a pair gets the lesser bound.
  static void ForceKeySetIntoRect(LAnimationKey<double>& x1, LAnimationKey<double>& y1, LAnimationKey<double>& x2,
                                  LAnimationKey<double>& y2);

private:
  // Where a key set goes: the key dragged in a lane, else the selected X1 key, else the cursor.
  double GetKeyPosition() const;
  // Any row's add button: a key of its value now for each corner and the restraint.
  void AddKeySet();
  void ChooseRestraint(int mode);
  void ShowRestraint(int mode);
  // The widget shows the effect's rectangle at the position.
  void SyncWidget(double percent);
  // The lane menu's command: the key set at the key clicked, or every key of the five.
  void DeleteKeys(QMEffectValueRow& lane);
  // The key set at a time of a lane drag fitted to the forced ratio, by the lane dragged.
  void FitKeySet(const LEffectItem* lane, double position);

  LEffectCrop& crop_;
  // Null for a Crop.
  LEffectZoom* zoom_;
  QMEffectValueRow x1_, y1_, x2_, y2_;
  QMEffectItemWidgetCropZoom widget_;
  // Off while the widget's values are written into the rows, so that they do not move it.
  bool widgetSync_ = true;
  // The row whose box is being typed while the widget follows it.
  QMEffectValueRow* typed_ = nullptr;
};

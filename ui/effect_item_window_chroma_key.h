// QMEffectItemWindowChromaKey: the panel of "Green Screen": the key colour's swatch, the
// background and foreground tolerances (the background always below the foreground: moving
// one pushes the other) and whether the key works on colour or on brightness. The effect is
// not animatable, so the panel writes constants only and shows no lanes and no presets. Its
// widget keys the clip's frame as it enters the effect; a frame thread reads that frame once
// the cursor has rested for 100 ms, and the dialog hands its message back (EvThreadDone).
#pragma once

#include <memory>

#include "llib/effects/colour_effect_records.h"
#include "llib/gui/paint_background.h"
#include "ui/chroma_key_frame_thread.h"
#include "ui/color_picker_control.h"
#include "ui/effect_item_widget_chroma_key.h"
#include "ui/effect_item_window_base.h"

class QMEffectItemWindowChromaKey : public QMEffectItemWindowBase,
                                    public LPaintBackgroundCustom,
                                    public QMColorPickerControlNotifyee {
public:
  static constexpr int kColourLabel = 3000, kSwatch = 3001, kBackgroundLabel = 3002, kBackground = 3003;
  static constexpr int kForegroundLabel = 3004, kForeground = 3005, kModeLabel = 3006, kColour = 3007;
  static constexpr int kBrightness = 3008;
  static constexpr int kCmBackground = 4000, kCmBackgroundEnd = 4001, kCmForeground = 4002, kCmForegroundEnd = 4003;
  static constexpr int kTimerSeek = 6000, kTimerChanged = 6001;
  static constexpr unsigned kSeekDelay = 100, kChangedDelay = 50;
  static constexpr int kRows = 4;

  QMEffectItemWindowChromaKey(LWindow& dialog, int id, LEffectChromaKey& item, const LVideoTimeLineControl& timeline);
  ~QMEffectItemWindowChromaKey() override;

  void SetPlaybackSource(const QMPlaybackSourceClip& source) override;
  void EvThreadDone(bool ok) override;

  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void DestroyPanel() override;
  void EvTimer(int id) override;
  LEffectItem* GetEffectItemAtIndex(int) const override { return nullptr; }
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void EvPositionChange(double percent) override;
  void EvWidgetChanged(QMWidgetBase& widget) override;
  void Command(int id, int code) override;
  void PaintBackground(LPaintContext& ctx) override;
  void EvColorPickerClicked(QMColorPickerControl& control) override;
  QMWidgetBase* GetWidget() override { return &widget_; }

  // The effect's colour, each channel in the high byte.
  LGuiColor GetColorFromEffect() const;
  QMEffectItemWidgetChromaKey& GetKeyWidget() { return widget_; }
  QMColorPickerControl& GetSwatch() { return swatch_; }
  QMChromaKeyFrameThread* GetThread() { return thread_.get(); }
  int GetPendingTime() const { return pendingTime_; }

protected:
  // The desktop's picker; false on Cancel.
  virtual bool PickColour(LGuiColor& colour);

private:
  void StopThread();
  void SetColour(const LGuiColor& colour);

  LEffectChromaKey& key_;
  QMColorPickerControl swatch_;
  std::unique_ptr<QMChromaKeyFrameThread> thread_;
  int pendingTime_ = 0;
  QMEffectItemWidgetChromaKey widget_;
};

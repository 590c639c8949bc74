// QMEffectItemWindowCurves: the panel of "Color Curves": a channel list and the curve graph
// of the chosen channel, drawn over the histogram of the clip's frame at the cursor as it
// looks before the curves. A worker thread counts the histograms once the cursor has rested
// for 100 ms; the dialog hands its result back (EvThreadDone). The curves are not keyframed,
// so the panel has no lanes.
#pragma once

#include <memory>

#include "llib/effects/curves_effect_record.h"
#include "ui/curve_display.h"
#include "ui/effect_item_window_base.h"
#include "ui/rgb_histogram_thread.h"

class QMEffectItemWindowCurves : public QMEffectItemWindowBase, public QMCurveDisplayNotifyee {
public:
  static constexpr int kGraph = 4000;
  static constexpr int kChannelList = 4001;
  static constexpr int kCmChannel = 5000;
  static constexpr int kTimerHistogram = 7000;
  static constexpr unsigned kHistogramDelay = 100;
  static constexpr int kGraphHeight = 323;

  QMEffectItemWindowCurves(LWindow& dialog, int id, LEffectCurves& item, const LVideoTimeLineControl& timeline);
  ~QMEffectItemWindowCurves() override;

  // Hands the thread a source of the frame before the curves.
  void SetPlaybackSource(const QMPlaybackSourceClip& source) override;
  void EvThreadDone(bool ok) override;

  void EnableControls() override;
  void InitPanel() override;
  void LayoutPanelControls(int x, int y, int width, int height) override;
  void DestroyPanel() override;
  void EvTimer(int id) override;
  LEffectItem* GetEffectItemAtIndex(int index) const override;
  void DrawParameter(int index, LPaintContext& ctx, int top, int width) override;
  void EvPositionChange(double percent) override;
  void EvCurveChanged() override;
  void EvCurveFinishedChanging() override;
  void Command(int id, int code) override;

  QMCurveDisplay& GetGraph() { return graph_; }
  QMRGBHistogramThread* GetThread() { return thread_.get(); }
  int GetPositionToAnalyse() const { return analyse_; }

private:
  LCurveSettings& CurveOf(int channel);
  void StopThread();

  LEffectCurves& curves_;
  QMCurveDisplay graph_;
  std::unique_ptr<QMRGBHistogramThread> thread_;
  // A request came while the thread was busy: asked again once its result is in.
  bool repeat_ = false;
  // A request is out and its result not in. The thread waits between requests, so its
  // running alone does not make it busy.
  bool awaiting_ = false;
  int analyse_ = -1;
  // Cleared while the panel reports its own curve edit, whose refresh must not ask again.
  bool follow_ = true;
};

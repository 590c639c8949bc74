// QMNonLinearVideoTimeLineControl: the ruler over the storyboard. Every block there is as
// wide as any other whatever its duration, so this ruler maps through the storyboard's
// blocks instead of a linear scale: one tick and time label at each block boundary, the
// bookmarks and the cursor at their block-relative places. Its pixels from positions are
// block-area pixels before scrolling; a control x is that minus the storyboard's scroll.
// The base's scrolling and cursor moves act through this mapping too.
#pragma once

#include "ui/video_time_line_control.h"

class QMStoryboardView;

class QMNonLinearVideoTimeLineControl : public LVideoTimeLineControl {
public:
  explicit QMNonLinearVideoTimeLineControl(QMStoryboardView& storyboard);
  ~QMNonLinearVideoTimeLineControl() override;

  void Paint(LPaintContext& ctx) override;
  LTimeLineBookmark* GetBookmarkAtPixel(int x) override;
  void GetViewRegion(int& start, int& end) const override;
  int GetPixelFromPosition(int position) const override;
  double GetPixelFromPositionDouble(int position) const override { return GetPixelFromPosition(position); }
  int GetPositionFromPixel(int x) const override;
  void EvLButtonDown(int x, int y) override;
  void EvMouseMove(int x, int y) override;
  void GetIntervals(int& major, int& minor) const override { major = minor = iIntervalMS; }

  int iIntervalMS = 100;

private:
  QMStoryboardView& StoryboardWindow;
};

// QMTimelinePanel: the strip under the track areas: a scroll bar over the time line and,
// at its right end, the zoom buttons (full, out, in; out and in repeat while held) and the
// zoom track bar. It works the time ruler directly and tells the ruler's listener (the
// host) when the view region moved.
#pragma once

#include "llib/gui/cool_button_container.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/timer_handler.h"

class LTimeLineNotify;
class LVideoTimeLineControl;
class QMProject;

class QMTimelinePanel : public LEmbeddedWindow, public LTimerHandler, public LCoolButtonContainer {
public:
  enum : int {
    kZoomFull = 7002,
    kZoomOut = 7003,
    kZoomBar = 7004,
    kZoomIn = 7005,
    kScrollBar = 7006,
    kZoomBarChanged = 7008,
    kScrolled = 7009,
    kZoomInPressed = 7010,
    kZoomInReleased = 7011,
    kZoomOutPressed = 7012,
    kZoomOutReleased = 7013,
    kTimerZoomOut = 3000,
    kTimerZoomIn = 3001,
  };
  static constexpr int kRepeatMs = 75;

  QMTimelinePanel(LVideoTimeLineControl& timeline, LTimeLineNotify& notify, QMProject& project);

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int id, int notification) override;
  void EvTimer(int id) override;
  void EnableControls() override;
  void LayoutControls(int x, int y, int width, int height) override;

  void UpdateControls();
  void CmZoomIn();
  void CmZoomOut();
  void CmZoomFull();
  void EvZoomTrackBarUpdated();
  void EvScrollBarUpdated();

  // The track bar position that shows the ruler's span.
  static int ZoomBarPosition(int end, int start, int stop);
  // The span that a track bar position asks for.
  static int ZoomBarSpan(int end, int position);

private:
  void ResetScrollBar();
  int SequenceDuration() const;

  LVideoTimeLineControl* Timeline;
  LTimeLineNotify* Notify;
  QMProject* Project;
  LToolTip Tooltip;
  bool bTimerTicked = false;
  int scrollRange_ = -1;  // the scroll bar's range as last set
};

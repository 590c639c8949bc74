/*
 * Keeps a row of zoom buttons, a zoom track bar and a scroll bar in step with a time ruler. The
 * view region lives in the ruler: user actions arrive as ids in Command, change the region there,
 * and the controls are then set again from what the ruler reports. Holding a zoom button repeats
 * the zoom through a timer until the button is released or the limit is reached.
 */
#include "ui/timeline_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "llib/gui/key_handler.h"
#include "llib/gui/window_codes.h"
#include "project/project.h"
#include "project/sequence.h"
#include "ui/time_line_notify.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kBarMax = 32767;
constexpr int kScrollMax = 65535;
// The shortest span the track bar reaches, ms.
constexpr double kShortestSpan = 100.0;

}  // namespace

// Keeps plain pointers to all three, so they must outlive the panel.
QMTimelinePanel::QMTimelinePanel(LVideoTimeLineControl& timeline, LTimeLineNotify& notify, QMProject& project)
    : Timeline(&timeline), Notify(&notify), Project(&project) {}

void QMTimelinePanel::InitDialog() {
  TimerInit(*this);
  CoolButtonContainerInit(*this);
  for (auto [id, picture] : {std::pair{kZoomFull, 377}, std::pair{kZoomOut, 375}, std::pair{kZoomIn, 376}}) {
    AddCoolButtonIconOnly(id);
    SetButtonImageIcon(id, picture);
  }
  CoolButtonInit(kZoomFull);
  CoolButtonInitUpDown(kZoomIn, kZoomInReleased, kZoomInPressed);
  CoolButtonInitUpDown(kZoomOut, kZoomOutReleased, kZoomOutPressed);
  AddHTrackBar(kZoomBar);
  TBInit(kZoomBar, 0, kBarMax);
  HandleHTBChange(kZoomBar, kZoomBarChanged);
  AddHScrollBar(kScrollBar);
  SBInit(kScrollBar, 0, 100);
  // Matches the range just given to the bar. ResetScrollBar uses 0 or 65535, so its first call
  // finds a difference and sets the bar.
  scrollRange_ = 100;
  HandleControlEvent(kLNotifyScroll, kScrollBar, kScrolled);
  static const ToolListItem kTips[] = {{kZoomOut, "Zoom out"},
                                       {kZoomBar, "Zoom track bar"},
                                       {kZoomFull, "Show entire region"},
                                       {kZoomIn, "Zoom in"},
                                       {kZoomBar, "Zoom"}};
  static const LKeyToCommandMap kKeys[] = {{LKey('-'), kZoomOut}, {LKey('0'), kZoomFull}, {LKey('+'), kZoomIn}};
  // The 5 and the 3 are the lengths of the two tables and must change with them.
  AddTools(Tooltip, kTips, 5, kKeys, 3);
  UpdateControls();
  _TBSetClearEventQueue(FindControlHandle(kZoomBar), false);
  _TBSetClearEventQueue(FindControlHandle(kScrollBar), false);
}

void QMTimelinePanel::DestroyDialog() { TimerDestroy(*this); }

// The zoom controls take the right 300 pixels. With h = 20 the track bar starts at w - 260 and is
// 240 wide, ending where the zoom-in button begins.
void QMTimelinePanel::LayoutControls(int x, int, int w, int h) {
  MoveControlPixels(kScrollBar, x, 0, w - 300, h);
  MoveControlPixels(kZoomFull, w - 300, 0, h, h);
  MoveControlPixels(kZoomOut, w - 300 + h, 0, h, h);
  MoveControlPixels(kZoomBar, w - 300 + 2 * h, 0, 300 - 3 * h, h);
  MoveControlPixels(kZoomIn, w - h, 0, h, h);
}

int QMTimelinePanel::SequenceDuration() const {
  const QMSequence* sequence = Project->GetSequence();
  return sequence ? sequence->GetDuration(false) : 0;
}

// Inverse of ZoomBarSpan: 0 is the whole length, kBarMax the shortest span. The fourth root gives
// short spans more of the bar: 50000 of 100000 ms lies at about 5500, still near the whole-length
// end.
int QMTimelinePanel::ZoomBarPosition(int end, int start, int stop) {
  if (end < 1) return kBarMax;
  double length = end;
  double r = kShortestSpan / length;
  double u = ((stop - start) / length - r) / (1 - r);
  // A view shorter than 100 ms makes u negative, and a fractional power of that would be NaN.
  double v = std::pow(std::max(u, 0.0), 0.25);
  double w = (v - 0.05) / 0.95;
  // Written as a negation so that NaN also ends at 0. That occurs with an end of 100 showing it
  // all, where u is 0 / 0.
  if (!(w >= 0.001)) w = 0;
  return kBarMax - int(w * kBarMax);
}

// The end must be above 0, which the caller checks. Halfway along the bar c is about 0.525 to the
// fourth, 0.076, so 100000 ms shrink to about 7700.
int QMTimelinePanel::ZoomBarSpan(int end, int position) {
  double c = std::pow((kBarMax - position) / double(kBarMax) * 0.95 + 0.05, 4);
  // At kBarMax c is 0.05 to the fourth, 0.00000625; taking it as 0 makes the end of the bar give
  // exactly the shortest span.
  if (c < 0.000007) c = 0;
  double ratio = kShortestSpan / end;
  int64_t span = int64_t((ratio + c * (1 - ratio)) * end);
  return int(std::min<int64_t>(span, INT32_MAX));
}

void QMTimelinePanel::UpdateControls() {
  if (!IsWindowValid()) return;
  int s = 0, e = 0;
  Timeline->GetViewRegion(s, e);
  TBSetPosition(kZoomBar, ZoomBarPosition(Timeline->GetEnd(), s, e));
  ResetScrollBar();
  EnableControls();
}

void QMTimelinePanel::ResetScrollBar() {
  int s = 0, e = 0;
  Timeline->GetViewRegion(s, e);
  int end = Timeline->GetEnd();
  // An end of 10000 with 2500 to 5000 in view gives position 16383 and thumb 16384. When
  // everything is in view all three values are 0. The comparison below clamps the position because
  // the bar stops at its range less the thumb.
  const bool scrolls = end > 0 && end > Timeline->GetSpan();
  const int range = scrolls ? kScrollMax : 0;
  const int position = scrolls ? int(double(s) / end * kScrollMax) : 0;
  const int thumb = scrolls ? int(std::round(double(e - s) / end * kScrollMax)) : 0;
  // The same values set again would still take the bar's range there and back, and repaint
  // it: during playback that was on every frame.
  if (range == scrollRange_ && SBGetThumb(kScrollBar) == thumb &&
      SBGetPosition(kScrollBar) == std::clamp(position, 0, std::max(range - thumb, 0)))
    return;
  SBSetRange(kScrollBar, 0, range);
  SBSetPosition(kScrollBar, position);
  SBSetThumb(kScrollBar, thumb);
  scrollRange_ = range;
}

void QMTimelinePanel::EvZoomTrackBarUpdated() {
  int end = Timeline->GetEnd();
  if (end < 1) return;
  int span = ZoomBarSpan(end, TBGetPosition(kZoomBar));
  int s = 0, e = 0;
  Timeline->GetViewRegion(s, e);
  int centre = s + (e - s) / 2;
  int cursor = Timeline->GetPosition();
  int half = (e - s) / 2;
  // For a view of 0 to 10000, a cursor at 7500 and a new span of 5000, the shift is 0.5 * 0.9 *
  // 2500 = 1125, so the centre becomes 6125. The half added with the sign rounds, as int() cuts
  // towards zero. Testing half avoids a division by 0.
  if (cursor >= s && cursor <= e && span < e - s && half > 0) {
    // Zooming in keeps the cursor near its place on the screen.
    double sign = cursor > centre ? 1.0 : -1.0;
    centre += int(sign * 0.5 + double(cursor - centre) / half * 0.9 * (0.5 * span));
  }
  Timeline->SetViewRegionZoom(span, centre);
  // Only the scroll bar follows, as the span came from the track bar's own position.
  ResetScrollBar();
}

void QMTimelinePanel::EvScrollBarUpdated() {
  if (Timeline->surfaceWidth < 1) return;
  int s = 0, e = 0;
  Timeline->GetViewRegion(s, e);
  int span = e - s;
  int end = Timeline->GetEnd();
  int64_t start = int64_t(SBGetPosition(kScrollBar) / double(kScrollMax) * end);
  // Held so that the view keeps its span at the right end. An unchanged start returns before the
  // ruler is touched or the owner told.
  start = std::min<int64_t>(start, end - span);
  if (start == s) return;
  Timeline->SetViewRegion(int(start), int(start) + span);
  Notify->tlnViewRegionChanged(0);
}

void QMTimelinePanel::CmZoomIn() {
  Timeline->ZoomIn();
  UpdateControls();
}

void QMTimelinePanel::CmZoomOut() {
  Timeline->ZoomOut();
  UpdateControls();
}

void QMTimelinePanel::CmZoomFull() {
  int cursor = Timeline->GetPosition();
  int duration = SequenceDuration();
  Timeline->SetViewRegion(0, duration);
  Notify->tlnViewRegionChanged(0);
  // A cursor beyond the sequence would lie outside the new view, so it moves to the middle.
  if (cursor > duration) Timeline->SetPosition(duration / 2, true);
  UpdateControls();
}

void QMTimelinePanel::Command(int id, int) {
  switch (id) {
    case 40:
    case kZoomFull:
      CmZoomFull();
      break;
    case kZoomOut:
      CmZoomOut();
      break;
    case kZoomIn:
      CmZoomIn();
      break;
    case kZoomBarChanged:
      EvZoomTrackBarUpdated();
      break;
    case kScrolled:
      EvScrollBarUpdated();
      break;
    case kZoomInPressed:
    case kZoomOutPressed:
      // Cleared at each press so that the release can tell a click from a hold: if the timer has
      // not fired by then, the release does the one zoom.
      bTimerTicked = false;
      TimerSet(id == kZoomInPressed ? kTimerZoomIn : kTimerZoomOut, kRepeatMs);
      break;
    case kZoomInReleased:
    case kZoomOutReleased: {
      bool in = id == kZoomInReleased;
      // A short click zooms once here; a held button has zoomed on its timer already.
      if (!bTimerTicked) in ? CmZoomIn() : CmZoomOut();
      TimerReset(in ? kTimerZoomIn : kTimerZoomOut);
      break;
    }
    default:
      break;
  }
}

void QMTimelinePanel::EvTimer(int id) {
  if (id != kTimerZoomIn && id != kTimerZoomOut) return;
  bTimerTicked = true;
  id == kTimerZoomIn ? CmZoomIn() : CmZoomOut();
  // The timer is set again before EnableControls, which resets it once no further zoom is
  // possible. In the other order it would go on firing at the limit.
  TimerSet(id, kRepeatMs);
  EnableControls();
}

void QMTimelinePanel::EnableControls() {
  if (!IsWindowValid()) return;
  int s = 0, e = 0;
  Timeline->GetViewRegion(s, e);
  int end = Timeline->GetEnd();
  bool zoomIn = Timeline->IsZoomInEnabled();
  bool canOut = end >= 1 && Timeline->GetSpan() < end;
  const QMSequence* sequence = Project->GetSequence();
  bool empty = sequence == nullptr || sequence->IsEmpty();
  // Full view is measured against the sequence's duration, while zooming out is limited by the
  // ruler's end; the two can differ.
  bool whole = e - s == SequenceDuration() && s == 0;
  if (!zoomIn) TimerReset(kTimerZoomIn);
  if (!canOut) TimerReset(kTimerZoomOut);
  EnableControl(kZoomFull, !empty && !whole);
  EnableControl(kZoomOut, canOut);
  EnableControl(kZoomIn, zoomIn && !empty);
  EnableControl(kZoomBar, (zoomIn && !empty) || canOut);
  EnableControl(kScrollBar, canOut);
}

/*
 * Edits one channel's curve at a time over a histogram counted by a worker thread. A cursor move
 * notes the position and sets a timer; when it fires the thread is asked to seek, and EvThreadDone
 * passes the counts to the graph. Curve edits run the other way, from the graph into the record
 * CurveOf picks. The thread exists only between InitPanel and DestroyPanel, so a source given
 * outside that time is dropped.
 */
#include "ui/effect_item_window_curves.h"

#include <cmath>

#include "llib/gui/window_codes.h"
#include "ui/video_time_line_control.h"

QMEffectItemWindowCurves::QMEffectItemWindowCurves(LWindow& dialog, int id, LEffectCurves& item,
                                                   const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowBase(dialog, id, timeline, 0, item), curves_(item), graph_(*this, kQMCurveChannelComposite) {
  extraHeight = kGraphHeight;
}

QMEffectItemWindowCurves::~QMEffectItemWindowCurves() { StopThread(); }

void QMEffectItemWindowCurves::StopThread() {
  if (thread_ == nullptr) return;
  thread_->StopThreadNow();
  thread_.reset();
  // No result is awaited from a stopped thread. Were awaiting_ left set, the first request to the
  // next thread would be taken for one made while busy.
  awaiting_ = repeat_ = false;
}

LCurveSettings& QMEffectItemWindowCurves::CurveOf(int channel) {
  switch (channel) {
    case kQMCurveChannelRed: return curves_.red;
    case kQMCurveChannelGreen: return curves_.green;
    case kQMCurveChannelBlue: return curves_.blue;
    default: return curves_.master;
  }
}

void QMEffectItemWindowCurves::SetPlaybackSource(const QMPlaybackSourceClip& source) {
  if (thread_ != nullptr) thread_->SetSource(source);
}

void QMEffectItemWindowCurves::InitPanel() {
  QMEffectItemWindowBase::InitPanel();
  StopThread();
  thread_ = std::make_unique<QMRGBHistogramThread>(parent_, &curves_, threadSerial);
  extraHeight = kGraphHeight;
  AddPaintControl(kGraph);
  graph_.Init(*this, kGraph);
  AddPullDownList(kChannelList);
  const char* const names[] = {"RGB", "Red", "Green", "Blue"};
  // The index kept as item data is later cast to QMCurveChannelType, so the order of the names has
  // to match that type's values.
  for (int i = 0; i < 4; ++i) PDLAddString(kChannelList, names[i], i);
  HandleControlEvent(kLNotifyPullDownChosen, kChannelList, kCmChannel);
  PDLSetCurSel(kChannelList, 0);
  Command(kCmChannel, 0);
}

void QMEffectItemWindowCurves::LayoutPanelControls(int x, int y, int width, int height) {
  if (collapsed) return;
  QMEffectItemWindowBase::LayoutPanelControls(x, y, width, height);
  MoveControlPixels(kChannelList, 16, y + 16, width - 32, 21);
  MoveControlPixels(kGraph, 16, y + 47, width - 32, 260);
}

void QMEffectItemWindowCurves::DestroyPanel() {
  // The thread goes first: nothing it posts afterwards finds this panel.
  StopThread();
  graph_.Destroy();
  QMEffectItemWindowBase::DestroyPanel();
}

void QMEffectItemWindowCurves::Command(int id, int code) {
  if (id != kCmChannel) return QMEffectItemWindowBase::Command(id, code);
  const int selected = PDLGetCurSel(kChannelList);
  // With nothing selected, channel 0 stands in, the same as the "RGB" entry.
  const int channel = selected >= 0 ? int(PDLGetItemData(kChannelList, selected)) : 0;
  graph_.SetChannel(QMCurveChannelType(channel));
  graph_.UpdateHistogram();
  graph_.SetSettings(CurveOf(channel));
}

void QMEffectItemWindowCurves::EvCurveChanged() {
  CurveOf(graph_.GetChannel()) = graph_.GetSettings();
  follow_ = false;
  EvEffectItemChanged(true);
  follow_ = true;
}

void QMEffectItemWindowCurves::EvCurveFinishedChanging() { EvEffectItemFinishedChanging(); }

void QMEffectItemWindowCurves::EnableControls() {
  QMEffectItemWindowBase::EnableControls();
  EnableControl(kChannelList, !IsPlayback());
  EnableControl(kGraph, !IsPlayback());
}

void QMEffectItemWindowCurves::EvPositionChange(double percent) {
  if (!follow_ || thread_ == nullptr) return;
  // The position is a fraction of the length, and the product is cut to a whole number: 0.5 of 101
  // gives 50.
  analyse_ = int(std::trunc(double(ruler_.GetEnd()) * percent));
  Command(kCmChannel, 0);
  TimerSet(kTimerHistogram, kHistogramDelay);
}

void QMEffectItemWindowCurves::EvTimer(int id) {
  if (id != kTimerHistogram) return QMEffectItemWindowBase::EvTimer(id);
  TimerReset(kTimerHistogram);
  if (thread_ == nullptr) return;
  // A thread that ended on a failing source sends nothing for its request.
  if (awaiting_ && thread_->IsRunning()) repeat_ = true;
  awaiting_ = true;
  thread_->Seek(analyse_);
}

void QMEffectItemWindowCurves::EvThreadDone(bool ok) {
  if (thread_ == nullptr) return;
  // Cleared on failure too, or the next request would count as made while busy; the graph then
  // keeps its old histogram.
  awaiting_ = false;
  if (ok) {
    LSizedArray<int> composite, red, green, blue;
    thread_->GetHistograms(composite, red, green, blue);
    graph_.SetHistogram(LSizedArrayRef<const int>(composite.GetData(), composite.GetSize()),
                        LSizedArrayRef<const int>(red.GetData(), red.GetSize()),
                        LSizedArrayRef<const int>(green.GetData(), green.GetSize()),
                        LSizedArrayRef<const int>(blue.GetData(), blue.GetSize()));
  }
  // However many requests came while one was out, a single further Seek follows, for the latest
  // position: with 50 out and the cursor moved to 70 and then 80, only 80 is asked for again.
  if (repeat_) {
    repeat_ = false;
    awaiting_ = true;
    thread_->Seek(analyse_);
  }
}

LEffectItem* QMEffectItemWindowCurves::GetEffectItemAtIndex(int) const { return nullptr; }

void QMEffectItemWindowCurves::DrawParameter(int, LPaintContext& ctx, int top, int width) {
  DrawNonAnimatableParameter(ctx, top, width, kGraphHeight);
}

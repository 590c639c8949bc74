/*
 * Lets the user choose a key colour, two tolerances and a keying mode, and writes them as
 * constants straight into the effect. Cursor moves arm a timer whose end sends the frame thread to
 * the last position; when the frame arrives, the preview widget takes it over and redraws. Colour
 * picks in the widget and track bar moves redraw at once but reach the dialog through a second
 * timer, while the colour picker and the mode buttons report immediately. The thread exists only
 * between InitPanel and DestroyPanel.
 */
#include "ui/effect_item_window_chroma_key.h"

#include <algorithm>
#include <cmath>

#include "llib/gui/gui_color.h"
#include "llib/gui/paint_surface.h"
#include "ui/video_time_line_control.h"

namespace {

// Rounds to the nearest whole number within the value's own range. A constant that is NaN or
// infinite gives the initial value, since neither clamping nor lround yields a usable number from
// NaN.
int Position(const LEffectItemT<double>& value) {
  const double v = value.GetConstant();
  return std::isfinite(v) ? int(std::lround(std::clamp(v, value.GetMinimum(), value.GetMaximum())))
                          : int(value.GetInitial());
}

}  // namespace

QMEffectItemWindowChromaKey::QMEffectItemWindowChromaKey(LWindow& dialog, int id, LEffectChromaKey& item,
                                                         const LVideoTimeLineControl& timeline)
    : QMEffectItemWindowBase(dialog, id, timeline, kRows, item), key_(item), swatch_(*this), widget_(*this, item) {
  // A provisional height; InitPanel replaces it with the height the base class reports.
  extraHeight = -kCommonControlsHeight;
}

// Members are destroyed in reverse order, so widget_ would go before thread_; stopping here ends
// the thread while all of them still stand.
QMEffectItemWindowChromaKey::~QMEffectItemWindowChromaKey() { StopThread(); }

void QMEffectItemWindowChromaKey::StopThread() {
  if (thread_ == nullptr) return;
  // Stopped and joined before the source copy and the frame it holds go.
  thread_->StopThreadNow();
  thread_.reset();
}

LGuiColor QMEffectItemWindowChromaKey::GetColorFromEffect() const {
  // The cast keeps the low eight bits only, so it relies on each channel's range staying within 0
  // to 255.
  auto channel = [](const LEffectItemT<double>& c) { return uint8_t(Position(c)); };
  return LGuiColor(channel(key_.red), channel(key_.green), channel(key_.blue));
}

void QMEffectItemWindowChromaKey::SetPlaybackSource(const QMPlaybackSourceClip& source) {
  // Without a thread the source is dropped, not remembered, so it has to be set after InitPanel.
  if (thread_ != nullptr) thread_->SetSource(source);
}

void QMEffectItemWindowChromaKey::InitPanel() {
  QMEffectItemWindowBase::InitPanel();
  ShowControlRange(kPresetList, kResetPreset, false);
  // Ends the thread of an earlier InitPanel before a new one is made. The new thread holds a
  // pointer to the effect, which must therefore outlive it.
  StopThread();
  thread_ = std::make_unique<QMChromaKeyFrameThread>(parent_, &key_, threadSerial);
  extraHeight = -GetHeightForCommonControls();
  PaintBackgroundInit(*this);
  SetBackgroundSolidColor(LGuiColor::GetSysControlBackgroundColor());
  AddStatic(kColourLabel, "Colour:");
  AddPaintControl(kSwatch);
  swatch_.Init(*this, kSwatch);
  swatch_.SetSolid(GetColorFromEffect());
  AddStatic(kBackgroundLabel, "Background:");
  AddHTrackBar(kBackground);
  // The two ranges are offset by one, 0 to 99 here and 1 to 100 for the foreground, so a pushed
  // neighbour at b + 1 or f - 1 always fits on its bar.
  TBInit(kBackground, 0, 99);
  TBSetPosition(kBackground, Position(key_.background));
  HandleHTBChange(kBackground, kCmBackground);
  HandleHTBEnd(kBackground, kCmBackgroundEnd);
  AddStatic(kForegroundLabel, "Foreground:");
  AddHTrackBar(kForeground);
  TBInit(kForeground, 1, 100);
  TBSetPosition(kForeground, Position(key_.foreground));
  HandleHTBChange(kForeground, kCmForeground);
  HandleHTBEnd(kForeground, kCmForegroundEnd);
  AddStatic(kModeLabel, "Color Keying Based On:");
  AddRadioButton(kColour, "Color");
  AddRadioButton(kBrightness, "Brightness");
  // Only the two modes can be chosen here: any other stored mode is shown and kept as colour.
  if (key_.mode != LEffectChromaKey::kModeBrightness) key_.mode = LEffectChromaKey::kModeColour;
  SetCheck(kColour, key_.mode == LEffectChromaKey::kModeColour);
  SetCheck(kBrightness, key_.mode == LEffectChromaKey::kModeBrightness);
}

void QMEffectItemWindowChromaKey::LayoutPanelControls(int, int y, int width, int height) {
  if (collapsed || width < 1 || height < 1) return;
  // The widest of the three labels sets one column for all rows. If it measures 80, label is 88
  // and the controls start at 92; at a width of 400 the bars get 400 - 10 - 88 - 4 = 298 pixels.
  const int label = std::max({MeasureStaticTextWidthPixels(kColourLabel), MeasureStaticTextWidthPixels(kBackgroundLabel),
                              MeasureStaticTextWidthPixels(kForegroundLabel)}) +
                    8;
  const int ids[][2] = {{kColourLabel, kSwatch}, {kBackgroundLabel, kBackground}, {kForegroundLabel, kForeground}};
  for (int row = 0; row < 3; ++row) {
    const int top = y + row * kLaneHeight;
    MoveControlPixels(ids[row][0], 4, top + 20, label - 4, 18);
    if (row == 0)
      MoveControlPixels(kSwatch, label + 4, top + 14, 30, 30);
    else
      MoveControlPixels(ids[row][1], label + 4, top + 14, std::max(1, width - 10 - label - 4), 30);
  }
  const int top = y + 3 * kLaneHeight;
  const int mode = MeasureStaticTextWidthPixels(kModeLabel) + 8;
  MoveControlPixels(kModeLabel, 4, top + 20, mode, 18);
  const int colour = MeasureTextWidth(kColour) + 24, brightness = MeasureTextWidth(kBrightness) + 24;
  MoveControlPixels(kColour, mode + 8, top + 18, colour, 22);
  MoveControlPixels(kBrightness, mode + 8 + colour + 8, top + 18, brightness, 22);
}

void QMEffectItemWindowChromaKey::DestroyPanel() {
  // The thread goes first, while the panel is still whole. The destructor's later call finds no
  // thread and returns.
  StopThread();
  PaintBackgroundDestroy(*this);
  QMEffectItemWindowBase::DestroyPanel();
}

void QMEffectItemWindowChromaKey::PaintBackground(LPaintContext& ctx) {
  int width = 0, unused = 0;
  GetClientSize(width, unused);
  for (int k = 0; k < kRows; ++k)
    LPaintSurface::FillRect(ctx, LGuiColorRef(0x80, 0x80, 0x80), 0, kTitleHeight + 58 + kLaneHeight * k, width, 1);
}

void QMEffectItemWindowChromaKey::DrawParameter(int, LPaintContext& ctx, int top, int width) {
  DrawNonAnimatableParameter(ctx, top, width, kLaneHeight);
}

void QMEffectItemWindowChromaKey::EvPositionChange(double percent) {
  // percent is a fraction of the timeline: 0.25 of 10000 gives 2500. The clamp keeps the
  // conversion to int in range for a very long timeline.
  const double t = std::trunc(double(ruler_.GetEnd()) * percent);
  pendingTime_ = int(std::clamp(t, 0.0, 2147483647.0));
  // Re-armed by every change: a run of changes closer than the delay makes one seek.
  TimerSet(kTimerSeek, kSeekDelay);
}

void QMEffectItemWindowChromaKey::EvTimer(int id) {
  if (id == kTimerSeek) {
    // Reset before acting, so each arming leads to one action. The seek uses the latest
    // pendingTime_; positions passed on the way are never read.
    TimerReset(kTimerSeek);
    if (thread_ != nullptr) thread_->Seek(pendingTime_);
    return;
  }
  if (id == kTimerChanged) {
    TimerReset(kTimerChanged);
    EvEffectItemChanged(true);
    return;
  }
  QMEffectItemWindowBase::EvTimer(id);
}

void QMEffectItemWindowChromaKey::EvThreadDone(bool ok) {
  // A message can still arrive after the thread has gone. On that, on a failed read or when no
  // image is handed over, the widget keeps the frame it has.
  if (thread_ == nullptr || !ok) return;
  if (!thread_->GetImageBuffer(widget_.GetSourceImage())) return;
  widget_.SourceImageChanged();
  widget_.Update();
}

// Writes the effect and the swatch but reports nothing: the callers differ in when they tell the
// dialog.
void QMEffectItemWindowChromaKey::SetColour(const LGuiColor& colour) {
  key_.red.SetConstant(colour.GetRed());
  key_.green.SetConstant(colour.GetGreen());
  key_.blue.SetConstant(colour.GetBlue());
  swatch_.SetSolid(colour);
  swatch_.Update();
}

void QMEffectItemWindowChromaKey::EvWidgetChanged(QMWidgetBase& widget) {
  if (&widget != &widget_) return;
  // The widget gives its channels in the high byte (0x20 as 0x2000), hence FromChannels and not
  // the constructor for 8-bit values.
  SetColour(LGuiColor::FromChannels(widget_.GetPickedRed(), widget_.GetPickedGreen(), widget_.GetPickedBlue()));
  // Reported as a change only, without a finish, so a pick in the preview makes no undo point.
  TimerSet(kTimerChanged, kChangedDelay);
}

bool QMEffectItemWindowChromaKey::PickColour(LGuiColor& colour) { return QMOpenColorPicker(GetWindowRef(), colour); }

void QMEffectItemWindowChromaKey::EvColorPickerClicked(QMColorPickerControl& control) {
  if (&control != &swatch_) return;
  // Starts from the swatch's colour, which the picker receives; a cancel returns before anything
  // is written.
  LGuiColor chosen = swatch_.GetColor();
  if (!PickColour(chosen)) return;
  SetColour(chosen);
  widget_.Update();
  EvEffectItemChanged(true);
  EvEffectItemFinishedChanging();
}

void QMEffectItemWindowChromaKey::Command(int id, int code) {
  // With an empty timeline every command is ignored, the base class's included.
  if (ruler_.GetEnd() == 0) return;
  QMEffectItemWindowBase::Command(id, code);
  switch (id) {
    case kCmBackground: {
      const int b = TBGetPosition(kBackground);
      // Keeps the background strictly below the foreground. With the foreground at 10, moving the
      // background to 10 pushes it to 11, and moving to 5 leaves it alone.
      if (b >= TBGetPosition(kForeground)) {
        TBSetPosition(kForeground, b + 1);
        key_.foreground.SetConstant(b + 1);
      }
      key_.background.SetConstant(b);
      widget_.Update();
      // Each move arms the timer afresh, so a run of moves less than 50 ms apart reaches the
      // dialog as one change.
      TimerSet(kTimerChanged, kChangedDelay);
      return;
    }
    case kCmForeground: {
      const int f = TBGetPosition(kForeground);
      // The same rule from the other side: with the background at 30, a foreground moved to 30
      // pushes it down to 29.
      if (TBGetPosition(kBackground) >= f) {
        TBSetPosition(kBackground, f - 1);
        key_.background.SetConstant(f - 1);
      }
      key_.foreground.SetConstant(f);
      widget_.Update();
      TimerSet(kTimerChanged, kChangedDelay);
      return;
    }
    case kCmBackgroundEnd:
    case kCmForegroundEnd: EvEffectItemFinishedChanging(); return;
    case kColour:
    case kBrightness:
      // The pair is one choice whichever way the desktop groups radio buttons.
      SetCheck(kColour, id == kColour);
      SetCheck(kBrightness, id == kBrightness);
      key_.mode = GetCheck(kBrightness) ? LEffectChromaKey::kModeBrightness : LEffectChromaKey::kModeColour;
      widget_.Update();
      EvEffectItemChanged(true);
      EvEffectItemFinishedChanging();
      return;
    default: return;
  }
}

/*
 * Paints and runs a strip of keyframe lanes that follows a neighbouring panel list row for row.
 * Layout, painting and hit tests walk the panels from the list's scroll offset, skip hidden ones
 * and add up their heights, so these walks have to agree on the same sums. UpdateKeyframeButtons
 * rebuilds two maps between delete buttons and effect items, and has to run again after the panels
 * change, since the maps hold plain pointers. A press in a lane picks the panel that gets the
 * mouse until the release; the host hears of edits by message.
 */
#include "ui/animation_control.h"

#include <algorithm>
#include <cstdio>

#include "llib/effects/effect_catalogue.h"
#include "llib/gui/alert.h"
#include "llib/gui/embedded_window_list.h"
#include "llib/gui/paint_surface.h"
#include "project/text_values.h"
#include "ui/effect_item_window_base.h"
#include "ui/video_time_line_control.h"

namespace {

constexpr int kLastButtonId = 9999;
// Only these ids reach the command handler: the first nine buttons act, later ones do not.
constexpr int kFirstCommand = 3002;
constexpr int kLastCommand = 3011;
constexpr int kCropType = 17;
constexpr int kZoomType = 46;
constexpr int kMaskType = 48;
constexpr int kMsgKeysDeleted = 10;
constexpr int kMsgEditFinished = 14;
constexpr int kMsgTitleClicked = 1000;
constexpr int kDeletePicture = 478;
// Collapsed, expanded, collapsed mask, expanded mask.
constexpr int kTitlePictures[4] = {720, 721, 722, 723};

const LGuiColorRef kGrey(0x80, 0x80, 0x80);
const LGuiColorRef kRed(0xFF, 0, 0);

void VLine(LPaintContext& ctx, const LGuiColorRef& colour, int x, int top, int bottom) {
  // The bottom row is left out, and an empty or reversed span draws nothing, as when the panels
  // reach below the strip.
  if (bottom > top) LPaintSurface::FillRect(ctx, colour, x, top, 1, bottom - top);
}

void HLine(LPaintContext& ctx, const LGuiColorRef& colour, int y, int width) {
  LPaintSurface::FillRect(ctx, colour, 0, y, width, 1);
}

}  // namespace

void QMLoadTitleBarImage(LGuiJPG& image, int resourceId, int width) {
  int w = 0, h = 0;
  // Checked by width alone, so a paint at an unchanged width costs no decoding. A new width starts
  // from the resource again rather than from the stretched copy; if that cannot be loaded, the old
  // image stays.
  if (!image.IsEmpty() && image.GetSize(w, h) && w == width) return;
  LGuiJPG source(resourceId);
  if (source.IsEmpty() || !source.GetSize(w, h)) return;
  image.StretchFrom(source, width, h);
}

// Both references are kept, so the ruler and the container have to outlive the strip.
QMAnimationControl::QMAnimationControl(LVideoTimeLineControl& ruler, LEmbeddedWindowTitledContainer& container)
    : ruler_(ruler), container_(container) {}

QMAnimationControl::~QMAnimationControl() = default;

void QMAnimationControl::InitDialog() {
  TimerInit(*this);
  MouseCaptureInit(*this);
  PaintBackgroundInit(*this);
  mode = kSolidColor;
  SetBackgroundSolidColor(LGuiColor::GetSysControlBackgroundColor());
  valueTip_.SetAnchor(*this, AddPaintControl(kAnchor, 0, 0, 10, 10));
  ShowControl(kAnchor, false);
}

void QMAnimationControl::DestroyDialog() {
  HideValueTip();
  TimerDestroy(*this);
  MouseCaptureDestroy();
  PaintBackgroundDestroy(*this);
  // These point at panels and items the strip does not own; once cleared, they cannot be followed
  // after the window is gone.
  buttonItems_.clear();
  itemButtons_.clear();
  pressPanel_ = dragPanel_ = nullptr;
}

// ---- Panels ----

QMEffectItemWindowBase* QMAnimationControl::PanelAt(int index) const {
  // An unchecked downcast: the list may hold only QMEffectItemWindowBase panels. The loops below
  // take a null as the end of the list.
  return static_cast<QMEffectItemWindowBase*>(container_.GetList().GetPanelAtIndex(index));
}

int QMAnimationControl::PanelTop(int index) const {
  int x = 0, y = 0;
  container_.GetList().GetScrollPosition(x, y);
  // Scrolling moves the rows up. With a scroll of 50 and two shown panels of 200 pixels, index 1
  // gives 150 and index 2, one past the last, gives 350.
  int top = -y;
  for (int i = 0; i < index; ++i) {
    const QMEffectItemWindowBase* panel = PanelAt(i);
    if (panel == nullptr) return -1;
    if (panel->shown) top += panel->GetTotalHeightPixels();
  }
  return top;
}

QMEffectItemWindowBase* QMAnimationControl::GetWindowAtPosition(int x, int y, bool includeCollapsed) {
  (void)x;
  int sx = 0, top = 0;
  container_.GetList().GetScrollPosition(sx, top);
  top = -top;
  for (int i = 0; QMEffectItemWindowBase* panel = PanelAt(i); ++i) {
    if (!panel->shown) continue;
    const int total = panel->GetTotalHeightPixels();
    if ((includeCollapsed || !panel->collapsed) && top + LEmbeddedWindowTitled::kTitleHeight <= y && y <= top + total)
      return panel;
    top += total;
  }
  return nullptr;
}

QMEffectItemWindowBase* QMAnimationControl::TitleRowAt(int y) const {
  int sx = 0, top = 0;
  container_.GetList().GetScrollPosition(sx, top);
  top = -top;
  for (int i = 0; QMEffectItemWindowBase* panel = PanelAt(i); ++i) {
    if (!panel->shown) continue;
    // Half open, so the row just below a title bar belongs to the content. Collapsed panels count
    // too.
    if (top <= y && y < top + LEmbeddedWindowTitled::kTitleHeight) return panel;
    top += panel->GetTotalHeightPixels();
  }
  return nullptr;
}

LEffectItem* QMAnimationControl::GetButtonItem(int id) const {
  const auto at = buttonItems_.find(id);
  return at != buttonItems_.end() ? at->second : nullptr;
}

// ---- Buttons and layout ----

void QMAnimationControl::UpdateKeyframeButtons() {
  if (!IsWindowValid()) return;
  buttonItems_.clear();
  itemButtons_.clear();
  // The ids run without gaps from kFirstButton, so the first missing one ends the old set.
  for (int id = kFirstButton; id <= kLastButtonId && IsControlValid(id); ++id) RemoveControl(id);
  int n = kFirstButton;
  for (int i = 0; QMEffectItemWindowBase* panel = PanelAt(i); ++i) {
    const int type = panel->GetEffectItem().GetType();
    if (panel->collapsed || !LIsEffectAnimatable(type)) continue;
    // Numbering runs on from panel to panel: with three lanes each, the first open panel gets 3003
    // to 3005 and the next 3006 to 3008.
    for (int j = 0; j < panel->GetParameterCount() && n <= kLastButtonId; ++j, ++n) {
      AddButton(n, "", buttonFlags_, 0, 0, 32, 52);
      SetButtonImageIcon(n, kDeletePicture);
      AddTool(tips_, n, kButtonTip);
      LEffectItem* item = panel->GetEffectItemAtIndex(j);
      // Layout finds a button by its lane's own item, Command finds the item to clear by id. The
      // two can differ: for crop and zoom, each lane's button clears the panel's whole effect
      // item.
      itemButtons_[item] = n;
      buttonItems_[n] = type == kCropType || type == kZoomType ? &panel->GetEffectItem() : item;
    }
  }
  RelayoutWindow();
}

void QMAnimationControl::LayoutControls(int, int, int width, int height) {
  MoveControlPixels(kAnchor, 0, 0, width, height);
  int y = PanelTop(0);
  for (int i = 0; QMEffectItemWindowBase* panel = PanelAt(i); ++i) {
    if (!panel->shown) continue;
    y += LEmbeddedWindowTitled::kTitleHeight;
    if (!panel->collapsed && LIsEffectAnimatable(panel->GetEffectItem().GetType())) {
      for (int j = 0; j < panel->GetParameterCount(); ++j) {
        const auto at = itemButtons_.find(panel->GetEffectItemAtIndex(j));
        // The button sits 4 pixels inside the 40-pixel column and 4 below the lane's top; at 32 by
        // 52 it leaves 4 on the right and 4 below in a 60-pixel lane.
        if (at != itemButtons_.end()) MoveControlPixels(at->second, width - 36, y + 4 + kLaneHeight * j, 32, 52);
      }
    }
    y += panel->GetTotalHeightPixels() - LEmbeddedWindowTitled::kTitleHeight;
  }
  LPaintBackground::Update();
}

void QMAnimationControl::Command(int id, int) {
  if (id < kFirstCommand || id > kLastCommand) return;
  LEffectItem* item = GetButtonItem(id);
  // An id in range may have no button: 3002 never gets one, and later ids lack one when few lanes
  // are open.
  if (item == nullptr) return;
  if (!LAlertWithButtonText::DisplayYesNo(GetWindowRef(),
                                          "Are you sure you want to delete all keyframes for this effect parameter?",
                                          "Delete Keyframes", "Delete", "Don't Delete"))
    return;
  // Cleared before the messages go out, so the host finds the keys already gone when it reacts.
  item->ClearAnimation();
  SendToHost(kMsgKeysDeleted, 0);
  // An undo point of its own, or the next edit's Undo would take the deletion back with it.
  SendToHost(kMsgEditFinished, 0);
}

// ---- Painting ----

void QMAnimationControl::PaintBackground(LPaintContext& ctx) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  LPaintSurface::FillRect(ctx, LGuiColor::GetSysControlBackgroundColor(), 0, 0, width, height);
  HLine(ctx, kGrey, 0, width);
  VLine(ctx, kGrey, width - 1, 0, height);
  for (int k = 0; k < 4; ++k) QMLoadTitleBarImage(titles_[k], kTitlePictures[k], width);
  const int cursor = ruler_.GetPixelFromPosition(ruler_.GetPosition());
  const int lane = width - kButtonColumn;
  const int n = container_.GetList().GetPanelCount();
  int y = PanelTop(0);
  for (int i = 0; i < n; ++i) {
    QMEffectItemWindowBase* panel = PanelAt(i);
    if (!panel->shown) continue;
    const bool mask = panel->GetEffectItem().GetType() == kMaskType;
    // Index 0 or 1 for collapsed or expanded, plus 2 for a mask: an expanded mask takes
    // titles_[3], picture 723.
    titles_[(panel->collapsed ? 0 : 1) + (mask ? 2 : 0)].Draw(ctx.target, 0, y + 1);
    y += LEmbeddedWindowTitled::kTitleHeight;
    if (!panel->collapsed) {
      const int total = panel->GetTotalHeight();
      const bool animatable = LIsEffectAnimatable(panel->GetEffectItem().GetType());
      VLine(ctx, kGrey, 0, y, y + total + 1);
      for (int j = 0; j < panel->GetParameterCount(); ++j) {
        const int e = y + kLaneHeight * j;
        HLine(ctx, kGrey, e + 59, width);
        panel->DrawParameter(j, ctx, e, animatable ? lane : width);
        if (animatable) {
          // Covers x from width - 40 to width - 2 and spares the frame at width - 1. The divider
          // comes after it because it shares the first of these columns and would be painted over.
          LPaintSurface::FillRect(ctx, LGuiColor::GetSysControlBackgroundColor(), lane, e + 2, 39, 39);
          VLine(ctx, kGrey, lane, e, e + kLaneHeight);
        }
      }
      if (i == n - 1) HLine(ctx, kGrey, y + total, width);
      // Painted after the lanes so that it lies over them; title rows get no cursor line.
      VLine(ctx, kRed, cursor, y, y + total + 1);
    }
    y += panel->GetTotalHeightPixels() - LEmbeddedWindowTitled::kTitleHeight;
  }
  VLine(ctx, kGrey, 0, y, height);
  if (ruler_.GetEnd() > 1) VLine(ctx, kRed, cursor, y, height);
}

void QMAnimationControl::Repaint(int x, int y, int width, int height) { UpdateBackground(x, y, width, height); }

void QMAnimationControl::UpdateCursorLine() {
  const int position = ruler_.GetPosition();
  const int pixel = ruler_.GetPixelFromPosition(position);
  // Both are compared because the same position moves to another pixel when the ruler's scale
  // changes.
  if (position == cursorPosition_ && pixel == cursorPixel_) return;
  int width = 0, height = 0;
  GetClientSize(width, height);
  // The old column has to be asked for while cursorPixel_ still holds it.
  Repaint(cursorPixel_, 0, 1, height);
  Repaint(pixel, 0, 1, height);
  cursorPosition_ = position;
  cursorPixel_ = pixel;
}

// ---- Mouse ----

void QMAnimationControl::EvLButtonDown(int x, int y) {
  // Taken before the button column is ruled out, so a title row can be clicked across its full
  // width.
  pressPanel_ = TitleRowAt(y);
  int width = 0, height = 0;
  GetClientSize(width, height);
  if (x >= width - kButtonColumn) return;
  dragPanel_ = GetWindowAtPosition(x, y, false);
  if (dragPanel_ == nullptr) return;
  // Panels take y from their own top, title bar included, so PanelTop is subtracted here and in
  // the other mouse handlers.
  dragPanel_->EvKeyFrameMouseDown(x, y - PanelTop(container_.GetList().GetPanelIndexFromTitleBarId(
                                              dragPanel_->GetTitleBarId())));
  SetCapture();
  LPaintBackground::Update();
}

void QMAnimationControl::EvMouseMove(int x, int y) {
  for (int i = 0; QMEffectItemWindowBase* panel = PanelAt(i); ++i) panel->ClearHighlight();
  int width = 0, height = 0;
  GetClientSize(width, height);
  // Holds a drag that leaves the strip inside the lanes. The inner max keeps the upper bound from
  // falling below 0 in a strip narrower than the column, which std::clamp does not allow.
  x = std::clamp(x, 0, std::max(0, width - kButtonColumn));
  QMEffectItemWindowBase* panel = dragPanel_ != nullptr ? dragPanel_ : GetWindowAtPosition(x, y, false);
  if (panel == nullptr) return;
  const int top = PanelTop(container_.GetList().GetPanelIndexFromTitleBarId(panel->GetTitleBarId()));
  panel->EvKeyFrameMouseMove(x, y - top);
  LPaintBackground::Update();
  double value = 0, percent = 0;
  bool isBool = false;
  int position = 0;
  if (!panel->GetSelectedKeyInfo(value, isBool, position, percent)) {
    TimerReset(kTipTimer);
    HideValueTip();
    return;
  }
  char time[64];
  QMPositionToText(position, time);
  char valueText[64];
  if (isBool)
    std::snprintf(valueText, sizeof valueText, "%s", value == 1 ? "true" : "false");
  else
    std::snprintf(valueText, sizeof valueText, "%.3f", value);
  std::snprintf(tipText_, sizeof tipText_, "Position: %s (%.2f%%)\nValue: %s", time, percent, valueText);
  if (IsCaptured()) {
    valueTip_.TipShow(tipText_, x, y, "");
  } else {
    tipX_ = x, tipY_ = y;
    TimerSet(kTipTimer, kTipDelay);
  }
}

void QMAnimationControl::EvTimer(int id) {
  if (id != kTipTimer) return;
  // Makes the timer fire once per rest. An empty text means HideValueTip withdrew the tip while it
  // was pending.
  TimerReset(kTipTimer);
  if (tipText_[0]) valueTip_.TipShow(tipText_, tipX_, tipY_, "");
}

void QMAnimationControl::EvLButtonUp(int x, int y) {
  if (pressPanel_ != nullptr && TitleRowAt(y) == pressPanel_) SendToHost(kMsgTitleClicked, intptr_t(pressPanel_));
  pressPanel_ = nullptr;
  ReleaseCapture();
  if (dragPanel_ != nullptr) {
    QMEffectItemWindowBase* panel = dragPanel_;
    // Cleared before the calls below, so anything they set off already sees the drag as over.
    dragPanel_ = nullptr;
    panel->EvKeyFrameMouseUp(x, y - PanelTop(container_.GetList().GetPanelIndexFromTitleBarId(panel->GetTitleBarId())));
    HideValueTip();
    SendToHost(kMsgEditFinished, 0);
  }
}

void QMAnimationControl::EvRButtonDown(int x, int y) {
  int width = 0, height = 0;
  GetClientSize(width, height);
  if (x >= width - kButtonColumn) return;
  if (QMEffectItemWindowBase* panel = GetWindowAtPosition(x, y, false))
    panel->EvKeyFrameRMouseDown(
        x, y - PanelTop(container_.GetList().GetPanelIndexFromTitleBarId(panel->GetTitleBarId())));
}

void QMAnimationControl::HideValueTip() {
  tipText_[0] = 0;
  valueTip_.ResetTipPosition();
  valueTip_.Hide(false);
}

void QMAnimationControl::SendToHost(int id, intptr_t value) {
  if (LWindow* host = GetHost()) host->SendInterWinMessage(id, value, 0);
}

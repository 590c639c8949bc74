/*
 * Shows an editable tone curve over a histogram and turns mouse and key input into changes of its
 * points. Clicks are matched to points in pixels, while the points themselves are stored as levels
 * from 0 to 255. Each edit goes through Changed, which recomputes the curve's table before telling
 * the notifyee, and the end of a drag is reported separately. The selected and hovered pointers
 * refer to points inside the curve's list, so they are cleared whenever those points are replaced
 * or deleted. Prepaint draws from the stored histogram image, the points and the table.
 */
#include "ui/curve_display.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "llib/graphics/image.h"
#include "llib/gui/graphics_path.h"
#include "llib/gui/image_draw.h"
#include "llib/gui/window.h"
#include "platform/ui/key_codes.h"

namespace {

// Single precision, halves away from zero.
int Nearest(float value) { return int(std::lround(value)); }

int ClampLevel(int value) { return std::clamp(value, 0, 255); }

// Two points at the same x pass, since only a step backwards is refused: 0, 128, 128 is accepted
// and 0, 200, 100 is not. Starting from 0 also refuses a negative x.
bool IsOrderedAndHeld(const LCurveSettings& settings) {
  int previous = 0;
  for (const LCurvePoint& point : settings.GetPoints()) {
    if (point.x < previous || point.x > 255 || point.y < 0 || point.y > 255) return false;
    previous = point.x;
  }
  return true;
}

// Halfway to white.
uint8_t Lightened(uint8_t c) { return uint8_t(Nearest(float(c) * 0.5f + 127.5f)); }

const LGuiColorRef kGrid(0xC8, 0xC8, 0xC8);
const LGuiColorRef kHover(0xFF, 0x7F, 0x00);
constexpr float kMarkerRadius = 3;

}  // namespace

QMCurveDisplay::QMCurveDisplay(QMCurveDisplayNotifyee& notifyee, QMCurveChannelType channel)
    : notifyee_(&notifyee), channel_(channel) {
  // Disabled, the graph greys its curve and points itself.
  dimWhenDisabled = false;
  // Each histogram starts as 256 zeros, so one can be drawn before any counts have arrived.
  for (LSizedArray<int>& histogram : histograms_) {
    histogram = LSizedArray<int>(256);
    std::fill_n(histogram.GetData(), 256, 0);
  }
}

QMCurveDisplay::~QMCurveDisplay() { Destroy(); }

bool QMCurveDisplay::Init(LWindow& window, int id) {
  if (!LPaintControlPrePaint::Init(window, id)) return false;
  // Keys are hooked up only once the control exists, and Destroy undoes the two in reverse order.
  InitKeyHandler(window);
  return true;
}

void QMCurveDisplay::Destroy() {
  DestroyKeyHandler();
  DestroyPaintControl();
}

void QMCurveDisplay::SetSettings(const LCurveSettings& settings) {
  // Both pointers refer to points of the old curve, which the assignment below replaces.
  selected_ = nullptr;
  hovered_ = nullptr;
  dragging_ = false;
  curve_ = settings;
  if (!IsOrderedAndHeld(curve_)) {
    // Points out of order or out of range are handed to SetPoints afresh, and the table is
    // recomputed because Prepaint draws the line from it.
    std::vector<LCurvePoint> points;
    for (const LCurvePoint& point : settings.GetPoints()) points.emplace_back(point.x, point.y);
    curve_.SetPoints(std::move(points));
    curve_.UpdateCurveValues();
  }
  Update();
}

void QMCurveDisplay::SetHistogram(LSizedArrayRef<const int> composite, LSizedArrayRef<const int> red,
                                  LSizedArrayRef<const int> green, LSizedArrayRef<const int> blue) {
  const LSizedArrayRef<const int> given[4] = {composite, red, green, blue};
  // All four are checked before any is copied, so one bad array leaves the old set complete.
  for (const LSizedArrayRef<const int>& histogram : given)
    if (histogram.GetData() == nullptr || histogram.GetSize() != 256) return;
  for (int i = 0; i < 4; ++i) std::copy_n(given[i].GetData(), 256, histograms_[i].GetData());
  UpdateHistogram();
}

void QMCurveDisplay::SetChannel(QMCurveChannelType channel) {
  channel_ = channel;
  UpdateHistogram();
}

void QMCurveDisplay::UpdateHistogram() {
  const int H = surfaceHeight;
  if (H <= 0) return;
  if (!histogramImage_.IsValid() || histogramImage_.GetHeight() != H)
    histogramImage_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, 255, H));
  if (!histogramImage_.IsValid()) return;
  histogramImage_.Clear(LPixelColour(255, 255, 255, 255));

  // The channel is used as an index into four histograms and four colours, so it is held to 0 to
  // 3.
  const int channel = std::clamp(int(channel_), 0, 3);
  const LGuiColorRef colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  const LGuiColorRef& c = colours[channel];
  // The pixel takes blue first. Pure red lightens to red 255 with green and blue at 128, and black
  // becomes the grey 128.
  const LPixelColour bar(Lightened(c.GetBlue()), Lightened(c.GetGreen()), Lightened(c.GetRed()), 255);
  const int* counts = histograms_[channel].GetData();
  const int most = *std::max_element(counts, counts + 256);
  // With no counts at all the picture stays white, and the division by the largest count is
  // avoided.
  if (most > 0) {
    // The largest count fills the full height: with a maximum of 200 and 100 rows, a count of 50
    // gives a bar of 25 rows.
    const float scale = float(H) / float(most);
    for (int i = 0; i < 255; ++i) {
      const int height = std::clamp(Nearest(float(counts[i]) * scale), 0, H);
      // Row 0 is the top, so a bar that stands on the bottom begins at H - height.
      for (int row = H - height; row < H; ++row) histogramImage_.GetPictureRowAs<LPixelColour>(row)[i] = bar;
    }
  }
  Update();
}

void QMCurveDisplay::EvSize() {
  // The bars keep their proportions at a new height.
  if (histogramImage_.IsValid() && surfaceHeight > 0 && histogramImage_.GetHeight() != surfaceHeight)
    UpdateHistogram();
}

LCurvePoint* QMCurveDisplay::GetPointUnderCursor(int x, int y) {
  const float W = float(surfaceWidth), H = float(surfaceHeight);
  LCurvePoint* best = nullptr;
  int64_t bestDistance = 0;
  for (LCurvePoint& point : curve_.GetPoints()) {
    // Distances are taken in pixels to where the marker is drawn, so the reach of the mouse does
    // not depend on the size of the graph.
    const int64_t dx = int64_t(x) - Nearest(float(point.x) / 255 * W);
    const int64_t dy = int64_t(y) - (surfaceHeight - Nearest(float(point.y) / 255 * H));
    const int64_t distance = dx * dx + dy * dy;
    // Of two points equally near, the earlier in the list wins.
    if (best == nullptr || distance < bestDistance) {
      best = &point;
      bestDistance = distance;
    }
  }
  // The distance is squared, so the reach is just under 10 pixels: 6 across and 7 down is 85 and
  // hits, 6 and 8 is 100 and misses.
  return best != nullptr && bestDistance < 100 ? best : nullptr;
}

// Finds how far the selected point may move in x without reaching a neighbour. Between neighbours
// at 100 and 150 it gets 101 to 149; without a neighbour on one side the limit there is 0 or 255.
void QMCurveDisplay::UpdateSelectedPointRange() {
  if (selected_ == nullptr) return;
  minX_ = 0;
  maxX_ = 255;
  const LCurvePoint* previous = nullptr;
  for (const LCurvePoint& point : curve_.GetPoints()) {
    if (&point == selected_) {
      if (previous != nullptr) minX_ = previous->x + 1;
      const LCurvePoint* next = static_cast<const LCurvePoint*>(point.next);
      if (next != nullptr) maxX_ = next->x - 1;
      return;
    }
    previous = &point;
  }
}

// Divides by the width, so callers check HasArea first. At width 510, x 100 is level 50.
int QMCurveDisplay::LevelOfX(int x) const { return Nearest(float(x) / float(surfaceWidth) * 255); }

// Rows count downwards and levels upwards: at height 200, y 50 gives 150 * 255 / 200 = 191.25, so
// level 191. The 64-bit product cannot overflow. The height must not be zero.
int QMCurveDisplay::LevelOfY(int y) const {
  return Nearest(float((int64_t(surfaceHeight) - y) * 255) / float(surfaceHeight));
}

void QMCurveDisplay::Changed() {
  // The table comes first, so a notifyee that reads the curve finds it up to date.
  curve_.UpdateCurveValues();
  notifyee_->EvCurveChanged();
}

void QMCurveDisplay::EvLButtonDown(int x, int y) {
  if (!HasArea()) return;
  hovered_ = nullptr;
  LWindow::_SetFocus(GetView());
  // Capture keeps the moves and the release coming when the mouse leaves the control during a
  // drag.
  SetCapture();
  if (LCurvePoint* point = GetPointUnderCursor(x, y)) {
    selected_ = point;
  } else {
    selected_ = new LCurvePoint(ClampLevel(LevelOfX(x)), ClampLevel(LevelOfY(y)));
    // The point must go in at its ordered place, because UpdateSelectedPointRange takes its limits
    // from the neighbours in the list.
    curve_.GetPoints().AddOrdered(selected_);
    Changed();
  }
  dragging_ = true;
  // Computed once per press. The limits hold for the whole drag, as only the selected point moves.
  UpdateSelectedPointRange();
  Update();
}

void QMCurveDisplay::EvMouseMove(int x, int y) {
  if (!HasArea()) return;
  if (dragging_ && selected_ != nullptr) {
    selected_->x = std::clamp(LevelOfX(x), minX_, maxX_);
    selected_->y = ClampLevel(LevelOfY(y));
    Changed();
    UpdateNow();
    return;
  }
  LCurvePoint* under = GetPointUnderCursor(x, y);
  // Plain moves repaint only when the point under the mouse changes.
  if (under != hovered_) {
    hovered_ = under;
    Update();
  }
}

void QMCurveDisplay::EvLButtonUp(int x, int y) {
  (void)x, (void)y;
  // A release without a drag of this control is not reported as a finished change.
  if (!dragging_) return;
  dragging_ = false;
  ReleaseCapture();
  notifyee_->EvCurveFinishedChanging();
}

void QMCurveDisplay::DeletePoint(LCurvePoint* point) {
  // The references are dropped before the point is deleted. The selection is cleared even if
  // another point was the one selected.
  if (hovered_ == point) hovered_ = nullptr;
  selected_ = nullptr;
  dragging_ = false;
  LListIterator<LCurvePoint> at(point);
  curve_.GetPoints().Delete(at);
  Changed();
}

void QMCurveDisplay::EvRButtonDown(int x, int y) {
  if (!HasArea()) return;
  hovered_ = nullptr;
  LCurvePoint* point = GetPointUnderCursor(x, y);
  // The last two points cannot be deleted here, nor by key in EvKeyDown.
  if (point != nullptr && curve_.GetPointCount() > 2) DeletePoint(point);
  Update();
}

void QMCurveDisplay::EvMouseOut() {
  hovered_ = nullptr;
  Update();
}

bool QMCurveDisplay::EvKeyDown(LKey key) {
  LWindow* owner = GetOwnerWindow();
  // The key counts only while this control has the focus, so Delete pressed elsewhere in the
  // window does not remove a point.
  if (owner == nullptr || GetView() == nullptr || owner->GetFocus() != GetView()) return false;
  if (key.GetKeyCode() != platform::ui::kKeyCodeForwardDelete || key.GetChar() != 0 || key.GetModifiers() != 0)
    return false;
  if (selected_ == nullptr || curve_.GetPointCount() <= 2) return false;
  DeletePoint(selected_);
  Update();
  return true;
}

void QMCurveDisplay::Prepaint(LPaintContext& ctx) {
  const int w = surfaceWidth, h = surfaceHeight;
  if (w <= 0 || h <= 0) return;
  if (histogramImage_.IsValid()) {
    // The image is stretched to the control's width, and nearest sampling keeps the edges of the
    // bars sharp.
    LImage::Resize(histogramImage_, canvas_, w, h, false, LImage::kResizeNearest);
  } else {
    canvas_.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, w, h));
    canvas_.Clear(LPixelColour(255, 255, 255, 255));
  }
  if (canvas_.IsValid())
    LImageDraw(ctx.target, canvas_, 0, 0);
  else
    Clear(ctx, LGuiColorRef(255, 255, 255));

  const float W = float(w), H = float(h);
  // The third line is measured from the far edge to mirror the first: a width of 255 gives 63, 127
  // and 192.
  for (float x : {float(w / 4), float(w / 2), float(w - w / 4)}) DrawLineAA(ctx, kGrid, x, 0, x, H, 1);
  for (float y : {float(h / 4), float(h / 2), float(h - h / 4)}) DrawLineAA(ctx, kGrid, 0, y, W, y, 1);
  // The diagonal from bottom left to top right is where output equals input.
  DrawLineAA(ctx, kGrid, 0, H, W, 0, 1.5f);

  platform::ui::View* view = GetView();
  const bool enabled = view != nullptr && view->IsEnabled();
  const LGuiColor curveColour = enabled ? LGuiColor(0, 0, 0) : LGuiColor(0xC8, 0xC8, 0xC8);
  const LGuiColorRef hoverColour = enabled ? kHover : kGrid;
  for (const LCurvePoint& point : curve_.GetPoints()) {
    const float px = float(point.x) / 255 * W, py = H - float(point.y) / 255 * H;
    const float x1 = px - kMarkerRadius, y1 = py - kMarkerRadius;
    const float x2 = px + kMarkerRadius, y2 = py + kMarkerRadius;
    // Hovering wins over selection: the point is filled in the hover colour and gets no outline.
    if (&point == hovered_) {
      FillEllipseAA(ctx, hoverColour, x1, y1, x2, y2);
      continue;
    }
    if (&point == selected_) FillEllipseAA(ctx, curveColour, x1, y1, x2, y2);
    DrawEllipseAA(ctx, curveColour, x1, y1, x2, y2, 1);
  }

  // Level 0 on the bottom row and 255 on the top one: the context puts whole coordinates on
  // pixel centres, where H itself would lie below the control.
  const uint8_t* table = curve_.GetTable();
  LPointTemplate<float> points[256];
  // At a height of 256, level 0 lands on row 255 and level 255 on row 0.
  for (int i = 0; i < 256; ++i) points[i] = {float(i) / 256 * W, float(255 - table[i]) / 256 * H};
  LGraphicsPath path;
  path.AddLines(points, 256);
  DrawPath(ctx, curveColour, path, 1);
}

#include "llib/gui/gradient_stop_control.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "llib/gui/window.h"

namespace {

constexpr LGuiColorRef kGrey(200, 200, 200), kOrange(255, 200, 0), kBlack(0, 0, 0);
// A marker is hovered within this many pixels of its row.
constexpr int kMarkerReach = 8;

}  // namespace

LGradientStopControl::LGradientStopControl(int selectedId, int movedId, int releasedId, int deletedId)
    : selectedId_(selectedId), movedId_(movedId), releasedId_(releasedId), deletedId_(deletedId) {
  dimWhenDisabled = false;
}

bool LGradientStopControl::Init(LWindow& window, int id) {
  ClearStops();
  return LPaintControlPrePaint::Init(window, id);
}

void LGradientStopControl::ClearStops() {
  hovered_ = selected_ = nullptr;
  dragging_ = false;
  stops_.Clear();
}

void LGradientStopControl::AddStop(LGradientControlStopPoint* stop) {
  stops_.AddTop(stop);
  if (selected_ == nullptr) selected_ = stop;
}

void LGradientStopControl::DeleteStop(LGradientControlStopPoint* stop) {
  for (auto at = stops_.begin(); at != stops_.end(); ++at) {
    if (at.Get() != stop) continue;
    stops_.Delete(at);
    if (hovered_ == stop) hovered_ = nullptr;
    if (selected_ == stop) {
      selected_ = stops_.GetFirst();
      dragging_ = false;
    }
    return;
  }
}

void LGradientStopControl::SortStops() { stops_.Sort(std::less<LGradientControlStopPoint>()); }

void LGradientStopControl::Tell(int id) {
  if (messageWindow != nullptr) messageWindow->SendInterWinMessage(id, 0, 0);
}

void LGradientStopControl::EvLButtonDown(int, int y) {
  if (BarHeight() <= 0) return;
  if (hovered_ == nullptr) {
    const float offset = float(y - kBarTop) / float(BarHeight());
    if (offset >= 0 && offset <= 1 && GetStopCount() < size_t(kMaxStops)) {
      auto* stop = new LGradientControlStopPoint(offset, newStopColour);
      stops_.AddTop(stop);
      selected_ = hovered_ = stop;
      dragging_ = true;
      SetCapture();
      Tell(selectedId_);
      Tell(movedId_);
    }
    Update();
    return;
  }
  selected_ = hovered_;
  dragging_ = true;
  SetCapture();
  Tell(selectedId_);
}

void LGradientStopControl::EvMouseMove(int x, int y) {
  if (BarHeight() <= 0) return;
  if (dragging_ && selected_ != nullptr) {
    selected_->offset = std::clamp(float(y - kBarTop) / float(BarHeight()), 0.0f, 1.0f);
    Tell(movedId_);
  } else {
    hovered_ = nullptr;
    if (x >= surfaceWidth - kMarkerColumn && x <= surfaceWidth) {
      for (LGradientControlStopPoint& stop : stops_) {
        if (std::abs(MarkerRow(stop) - y) < kMarkerReach) {
          hovered_ = &stop;
          break;
        }
      }
    }
  }
  Update();
}

void LGradientStopControl::EvLButtonUp(int, int) {
  if (!dragging_) return;
  dragging_ = false;
  ReleaseCapture();
  Tell(releasedId_);
}

void LGradientStopControl::EvRButtonUp(int, int) {
  if (dragging_ || hovered_ == nullptr || GetStopCount() < 2) return;
  DeleteStop(hovered_);
  hovered_ = nullptr;
  Update();
  Tell(deletedId_);
}

void LGradientStopControl::Prepaint(LPaintContext& ctx) {
  Clear(ctx, LGuiColor::GetSysWindowBackgroundColor());
  const int W = BarWidth(), H = BarHeight();
  if (H <= 0) {
    DrawFrame(ctx, LGuiSolidBrush(kGrey), 0, 0, surfaceWidth, surfaceHeight);
    return;
  }
  const bool enabled = IsViewEnabled();
  if (!enabled) {
    FillRect(ctx, kGrey, 1, kBarTop, W, H);
  } else if (!stops_.IsEmpty()) {
    SortStops();
    LGuiColorAlpha colours[kMaxStops + 2];
    float offsets[kMaxStops + 2];
    int n = 0;
    colours[n] = {stops_.GetFirst()->colour, 255};
    offsets[n++] = 0;
    for (const LGradientControlStopPoint& stop : stops_) {
      if (n == kMaxStops + 1) break;
      colours[n] = {stop.colour, 255};
      offsets[n++] = std::clamp(stop.offset, 0.0f, 1.0f);
    }
    colours[n] = colours[n - 1];
    offsets[n++] = 1;
    LGuiBrushGradientLinear bar({0, float(kBarTop)}, {0, float(H + kBarTop)}, colours[0], colours[n - 1]);
    bar.extendMode = 1;
    bar.ChangeColor(colours, offsets, n);
    FillRect(ctx, bar, 1, kBarTop, W, H);
  }
  DrawFrame(ctx, LGuiSolidBrush(kGrey), 1, kBarTop, W, H);
  for (const LGradientControlStopPoint& stop : stops_) {
    const float m = float(H) * stop.offset + kBarTop, right = float(surfaceWidth - 1);
    const LPointTemplate<float> marker[3] = {{right, m - 4}, {right, m + 4}, {float(W), m}};
    if (&stop == hovered_) {
      const LPointTemplate<float> outline[4] = {marker[0], marker[1], marker[2], marker[0]};
      DrawLinesAA(ctx, kOrange, outline, 4, 4);
    }
    FillPolygonAA(ctx, !enabled ? kGrey : &stop == selected_ ? kOrange : kBlack, marker, 3);
  }
}

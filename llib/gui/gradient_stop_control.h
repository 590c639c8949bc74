// LGradientStopControl: the colour stops of a gradient along a vertical bar, each shown by
// a marker in the 10-pixel column on the bar's right. A press on the column beside no
// marker adds a stop there (up to 18) and drags it, a press on a marker selects and drags
// it, a right click deletes it (never the last one). The bar shows the gradient of the
// first 18 stops. Selecting, moving, releasing and deleting are told to the message window
// as four inter-window messages. A bar with no inner height paints its frame and takes no
// edits.
#pragma once

#include "llib/gen/gui_color.h"
#include "llib/gen/owning_list.h"
#include "llib/gui/paint_control.h"

struct LGradientControlStopPoint : LListable {
  LGradientControlStopPoint() = default;
  LGradientControlStopPoint(float at, const LGuiColorAlpha& c) : offset(at), colour(c) {}
  bool operator<(const LGradientControlStopPoint& other) const { return offset < other.offset; }

  // 0 at the top of the bar, 1 at its bottom.
  float offset = 0;
  LGuiColorAlpha colour;
};

class LGradientStopControl : public LPaintControlPrePaint {
public:
  static constexpr int kMaxStops = 18;
  // The bar's place in the control: x 1, y 7, W = width - 10 by H = height - 14.
  static constexpr int kBarTop = 7;
  static constexpr int kMarkerColumn = 10;

  LGradientStopControl(int selectedId, int movedId, int releasedId, int deletedId);

  // Binds the control and clears its stops.
  bool Init(LWindow& window, int id);
  void ClearStops();
  // Taken over; goes first in the list, and is selected when no stop is.
  void AddStop(LGradientControlStopPoint* stop);
  // Deleted; when it was the selected stop the first of the list is selected instead.
  void DeleteStop(LGradientControlStopPoint* stop);
  // By offset, equal offsets keeping their order.
  void SortStops();

  LList<LGradientControlStopPoint>& GetStops() { return stops_; }
  size_t GetStopCount() const { return stops_.GetCount(); }
  LGradientControlStopPoint* GetSelectedStop() const { return selected_; }
  LGradientControlStopPoint* GetHoveredStop() const { return hovered_; }
  bool IsDragging() const { return dragging_; }

  void Prepaint(LPaintContext& ctx) override;
  void EvMouseMove(int x, int y) override;
  void EvLButtonDown(int x, int y) override;
  void EvLButtonUp(int x, int y) override;
  void EvRButtonUp(int x, int y) override;

  // The colour of stops added by a press; opaque black at first.
  LGuiColorAlpha newStopColour{0, 0, 0, 255};
  // Set by the owner after Init.
  LWindow* messageWindow = nullptr;

private:
  int BarWidth() const { return surfaceWidth - kMarkerColumn; }
  int BarHeight() const { return surfaceHeight - 2 * kBarTop; }
  int MarkerRow(const LGradientControlStopPoint& stop) const { return int(BarHeight() * stop.offset + kBarTop); }
  void Tell(int id);

  LList<LGradientControlStopPoint> stops_;
  LGradientControlStopPoint* hovered_ = nullptr;
  LGradientControlStopPoint* selected_ = nullptr;
  bool dragging_ = false;
  int selectedId_, movedId_, releasedId_, deletedId_;
};

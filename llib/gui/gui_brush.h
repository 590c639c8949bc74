// Brushes of the painting layer: what a fill or a stroke is painted with. A brush has a
// kind (solid or linear gradient) and a colour; applying a brush sets only that colour, so
// a gradient brush shows its gradient only where an operation draws gradients.
#pragma once

#include <cstddef>
#include <cstdint>

#include "llib/gen/gui_color.h"
#include "llib/gen/point.h"

namespace platform::paint {
class Context;
}

enum LGuiBrushKind : int32_t {
  kLGuiBrushSolid = 0,
  kLGuiBrushLinearGradient = 1,
};

class LGuiBrush {
public:
  virtual ~LGuiBrush() = default;
  // The fill colour of the target becomes the brush's colour with its alpha.
  virtual void Apply(platform::paint::Context* target) const;
  virtual void Restore(platform::paint::Context* target) const;

  int32_t kind = kLGuiBrushSolid;
  LGuiColorAlpha colour;

protected:
  LGuiBrush(int32_t brushKind, const LGuiColorAlpha& c) : kind(brushKind), colour(c) {}
};

class LGuiSolidBrush : public LGuiBrush {
public:
  LGuiSolidBrush() : LGuiBrush(kLGuiBrushSolid, LGuiColorAlpha(0, 0, 0, 255)) {}
  explicit LGuiSolidBrush(const LGuiColorRef& c) : LGuiBrush(kLGuiBrushSolid, LGuiColorAlpha(c, 255)) {}
  explicit LGuiSolidBrush(const LGuiColorAlpha& c) : LGuiBrush(kLGuiBrushSolid, c) {}
};

// A gradient along the line from the start point to the end point through up to 20 stops,
// each a colour at a position (0 at the start point, 1 at the end point).
class LGuiBrushGradientLinear : public LGuiBrush {
public:
  static constexpr int kMaxStops = 20;
  struct Stop {
    LGuiColorAlpha colour;
    float position = 0;
  };

  LGuiBrushGradientLinear() : LGuiBrush(kLGuiBrushLinearGradient, LGuiColorAlpha()) {}
  // Two stops: the first colour at 0, the second at 1; the brush's own colour is the first.
  LGuiBrushGradientLinear(LPointTemplate<float> startPoint, LPointTemplate<float> endPoint, const LGuiColorAlpha& first,
                          const LGuiColorAlpha& second);

  // False when all 20 stops are in use; nothing changes then.
  bool AddStop(const LGuiColorAlpha& c, float position);
  // Replaces the stops; of more than 20 only the first 20 are kept, and the answer is false.
  bool SetStops(const Stop* stops, size_t count);
  // The same from a colour list and an offset list of count each; a count over 20 is
  // held to 20, one below 0 leaves no stop.
  void ChangeColor(const LGuiColorAlpha* colours, const float* offsets, int count);
  void ClearStops() { stopCount = 0; }
  int GetStopCount() const { return stopCount; }
  const Stop& GetStop(int i) const { return stops[i]; }

  LPointTemplate<float> start;
  LPointTemplate<float> end;
  // Kept for whoever stores the brush; drawing always extends both ends.
  int32_t extendMode = 0;

private:
  Stop stops[kMaxStops];
  int stopCount = 0;
};

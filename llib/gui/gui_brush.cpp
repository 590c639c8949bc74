/*
 * Hands a brush's colour to a paint context and keeps the stops of a linear gradient. The stops
 * live in a fixed array of which the first stopCount entries count; ChangeColor pairs up its two
 * lists and goes through SetStops, and both SetStops and AddStop hold the count to kMaxStops.
 */
#include "llib/gui/gui_brush.h"

#include <algorithm>

#include "llib/gui/gui_color.h"
#include "platform/paint/context.h"

void LGuiBrush::Apply(platform::paint::Context* target) const {
  if (target) target->SetFillColor(LGuiColorToNative(colour));
}

void LGuiBrush::Restore(platform::paint::Context*) const {}

LGuiBrushGradientLinear::LGuiBrushGradientLinear(LPointTemplate<float> startPoint, LPointTemplate<float> endPoint,
                                                 const LGuiColorAlpha& first, const LGuiColorAlpha& second)
    : LGuiBrush(kLGuiBrushLinearGradient, first), start(startPoint), end(endPoint) {
  AddStop(first, 0);
  AddStop(second, 1);
}

bool LGuiBrushGradientLinear::AddStop(const LGuiColorAlpha& c, float position) {
  if (stopCount >= kMaxStops) return false;
  stops[stopCount].colour = c;
  stops[stopCount].position = position;
  ++stopCount;
  return true;
}

bool LGuiBrushGradientLinear::SetStops(const Stop* from, size_t count) {
  stopCount = 0;
  // A null list has already cleared the stops here; it succeeds only if no stops were asked for.
  if (!from) return count == 0;
  size_t kept = count < size_t(kMaxStops) ? count : size_t(kMaxStops);
  for (size_t i = 0; i < kept; ++i) stops[i] = from[i];
  stopCount = int(kept);
  return kept == count;
}

void LGuiBrushGradientLinear::ChangeColor(const LGuiColorAlpha* colours, const float* offsets, int count) {
  Stop given[kMaxStops];
  // Clamping before the copy keeps given in bounds: a count of 25 copies 20, -1 copies none.
  const int n = colours && offsets ? std::clamp(count, 0, kMaxStops) : 0;
  for (int i = 0; i < n; ++i) given[i] = {colours[i], offsets[i]};
  SetStops(given, size_t(n));
}

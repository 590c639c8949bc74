// Effect values and track-bar positions: every slider of the effect panels and of the export
// panels runs over 0..steps (10000 everywhere) across an item's minimum..maximum. The range
// is first moved to start at 0, with its sums formed in a fixed order, so that each slider
// lands on the same position for the same value whatever the range's sign.
#pragma once

// With m = |min|: value becomes (value + m) - (min + m), max (max + m) - (min + m), min 0.
void QMGetPositiveEffectValues(double& value, double& min, double& max);
// min + position / steps x the moved maximum; neither clamped nor snapped to a step.
double QMTBToEffectValue(int steps, int position, double min, double max);
// The moved value over the moved range, times steps, truncated toward zero; a value outside
// the range gives a position outside 0..steps (held to the int range), an empty range 0.
int QMEffectValueToTB(double value, double min, double max, int steps);

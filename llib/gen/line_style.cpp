/*
 * Copies line styles member by member, with the dash pattern going through CopyPattern for both
 * assignment and SetCustomDash.
 */
#include "llib/gen/line_style.h"

LLineStyle& LLineStyle::operator=(const LLineStyle& other) {
  if (&other == this) return *this;
  lineCap = other.lineCap;
  endCap = other.endCap;
  dashCap = other.dashCap;
  lineJoin = other.lineJoin;
  dashStyle = other.dashStyle;
  // SetCustomDash would not do here: it would turn the dash style just copied into custom whenever
  // the other style holds a pattern.
  CopyPattern(other.customDash);
  miterLimit = other.miterLimit;
  return *this;
}

void LLineStyle::SetCustomDash(const LSizedArray<float>& pattern) {
  CopyPattern(pattern);
  if (pattern.GetSize() > 0) dashStyle = kLLineDashCustom;
}

void LLineStyle::CopyPattern(const LSizedArray<float>& pattern) {
  size_t n = pattern.GetSize();
  if (n == 0) {
    customDash.reset();
    return;
  }
  customDash.SetArrayCapacity(n);
  for (size_t i = 0; i < n; ++i) customDash[i] = pattern[i];
  customDash.SetSize(n);
}

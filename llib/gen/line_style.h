// LLineStyle: how the painting code strokes a line: caps, join, the dash
// style (solid, four patterns, or a custom pattern of dash and gap lengths)
// and the miter limit.
#pragma once

#include "llib/gen/arrays.h"

enum LLineDashStyle : int {
  kLLineDashSolid = 0,
  kLLineDashDash = 1,
  kLLineDashDot = 2,
  kLLineDashDashDot = 3,
  kLLineDashDashDotDot = 4,
  kLLineDashCustom = 5,
};

class LLineStyle {
public:
  LLineStyle() = default;
  explicit LLineStyle(LLineDashStyle style) : dashStyle(style) {}
  LLineStyle(const LLineStyle& other) { *this = other; }
  LLineStyle& operator=(const LLineStyle& other);

  // A pattern with lengths is copied and makes the style custom; an empty
  // one drops the custom pattern and keeps the dash style.
  void SetCustomDash(const LSizedArray<float>& pattern);

  int lineCap = 0;  // 0 flat, 1 square, 2 round
  int endCap = 0;
  int dashCap = 0;
  int lineJoin = 0;  // 1 bevel, 2 round, otherwise miter
  LLineDashStyle dashStyle = kLLineDashSolid;
  LSizedArray<float> customDash;
  float miterLimit = 10.0f;

private:
  void CopyPattern(const LSizedArray<float>& pattern);
};

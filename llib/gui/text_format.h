// How text is placed in a box: horizontal and vertical alignment, wrapping (only 1 wraps
// lines at the box width) and trimming (2 and 3 cut the last visible line at its end with
// an ellipsis; other values do not).
#pragma once

#include <cstdint>

enum LAlignmentX : int32_t { kLAlignLeft = 0, kLAlignCenterX = 1, kLAlignRight = 2 };
enum LAlignmentY : int32_t { kLAlignTop = 0, kLAlignCenterY = 1, kLAlignBottom = 2 };
enum LTextWrapping : int32_t { kLTextNoWrap = 0, kLTextWrap = 1 };
enum LTextTrimming : int32_t {
  kLTextNoTrimming = 0,
  kLTextTrimCharacter = 1,
  kLTextTrimEllipsis = 2,
  kLTextTrimEllipsisWord = 3
};

inline bool LIsTrimmingWithEllipsis(int32_t trimming) { return trimming == 2 || trimming == 3; }

struct LDrawTextFormat {
  LAlignmentX alignX = kLAlignLeft;
  LAlignmentY alignY = kLAlignTop;
  LTextWrapping wrapping = kLTextNoWrap;
  LTextTrimming trimming = kLTextNoTrimming;
};

// The option records that the control creators of LWindow take: for buttons, static
// texts, single-line inputs, multi-line edits, track bars and group boxes. The fields keep
// their order, including those that the creators do not read (their use lies with the
// callers).
#pragma once

#include <cstdint>

struct LButtonFlags {
  int32_t style = 0;  // 0 plain; 1 or 2 a bevel button with the picture and text laid out
  uint8_t unused1 = 0;
  uint8_t unused2 = 0;
  uint8_t toggles = 0;      // stays pressed until clicked again
  uint8_t bevelLook = 0;    // the bevel button look
  uint8_t applyLayout = 0;  // lay out picture and text (styles 1 and 2)
  uint8_t unused3 = 0;
  uint8_t unused4 = 0;
  uint8_t unused5 = 0;
  int32_t layout = 0;     // 2: text below the picture; otherwise beside it
  int32_t plainLook = 0;  // style 0: a titled button without it takes the bevel look
};

struct LStaticFlags {
  int32_t truncation = 0;  // 1 one line cut in the middle, 2 cut at the end; else wrapped
  int32_t alignment = 0;   // 1 centred, 2 right; else left
};

struct LInputFlags {
  uint8_t first = 0;
  uint8_t password = 0;
  uint8_t lowerCaseOnly = 0;
  uint8_t upperCaseOnly = 0;
  uint8_t numbersOnly = 0;
  uint8_t readOnly = 0;
  uint8_t seventh = 0;
  int32_t value = 0;
};

struct LEditFlags {
  uint8_t first = 0;
  uint8_t lowerCaseOnly = 0;
  uint8_t upperCaseOnly = 0;
  uint8_t numbersOnly = 0;
  uint8_t readOnly = 0;  // also no spell checking
  uint8_t sixth = 0;
  uint8_t horizontalScrollBar = 0;
  uint8_t verticalScrollBar = 0;
  uint8_t singleLineOnly = 0;
  uint8_t richText = 0;
  int32_t alignment = 0;  // 0 left, 1 centred, other values right
};

struct LTrackBarFlags {
  uint8_t liveToolTip = 0;  // show the value in a tip while the thumb is dragged
};

// Not read by the group box creator.
struct LGroupBoxFlags {
  uint8_t first = 0;
};

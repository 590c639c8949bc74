// The settings of the seven transitions that have any (Zoom, Slide, Cube
// Spin, Bounce, Doors, Blinds, Tile Flip), read from and written to their
// settings texts. A text with too few values falls back as each record says;
// GetCustomData writes the text into a 260-byte buffer.
#pragma once

#include <cstdint>

// Slide, and the first six values of Bounce: where clip A ends and clip B
// starts, in percent (0 one picture left or above, 50 on the picture, 100
// one picture right or below), a flag and the ease mode (0 none, 1 in, 2 out,
// 3 both). Text order: A end x, A end y, B start x, B start y, flag, ease.
class LVideoTransitionSlideProperties {
public:
  // Six integers, or else the defaults below.
  explicit LVideoTransitionSlideProperties(const char* text);
  // "%i %i %i %i %i %i".
  void GetCustomData(char* buffer) const;

  int clipBStartX = 100;
  int clipBStartY = 50;
  int clipAEndX = 50;
  int clipAEndY = 50;
  bool flag = false;
  int easeMode = 0;
};

// Zoom: where clip A ends and clip B starts, fractions of the picture with
// 0 at its centre.
class LVideoTransitionZoomProperties {
public:
  // Four numbers, or else all 0.5.
  explicit LVideoTransitionZoomProperties(const char* text);
  // "%.2f %.2f %.2f %.2f".
  void GetCustomData(char* buffer) const;

  double clipAEndX = 0.5;
  double clipAEndY = 0.5;
  double clipBStartX = 0.5;
  double clipBStartY = 0.5;
};

// Bounce: the slide's six values and the number of bounces.
class LVideoTransitionBounceSettings {
public:
  explicit LVideoTransitionBounceSettings(const char* text);
  // The slide's text, then "%i".
  void GetCustomData(char* buffer) const;

  LVideoTransitionSlideProperties slide;
  int bounces = 3;
};

// Cube Spin: the distance (0 to 20), the direction (1 right, 2 left, 3 up,
// 4 down) and whether it moves along a sine curve.
class LVideoTransitionCubeSpinSettings {
public:
  // "%f %i %i" as far as the text goes.
  explicit LVideoTransitionCubeSpinSettings(const char* text);
  void GetCustomData(char* buffer) const;

  float distance = 0;
  int direction = 1;
  bool sineCurve = true;
};

// Doors: at the sides (always, once edited), whether the picture behind
// zooms, and whether they close rather than open.
class LVideoTransitionDoorsSettings {
public:
  // All three values or none; the first is not taken: edited doors are side doors.
  explicit LVideoTransitionDoorsSettings(const char* text);
  // "%i %i %i".
  void GetCustomData(char* buffer) const;

  bool sideDoors = true;
  bool zoom = true;
  bool closing = false;
};

// Blinds: horizontal rather than vertical, and how many (1 to 20).
class LVideoTransitionBlindsSettings {
public:
  // Both values or none.
  explicit LVideoTransitionBlindsSettings(const char* text);
  // "%i %u".
  void GetCustomData(char* buffer) const;

  bool horizontal = false;
  uint32_t count = 5;
};

// Tile Flip: columns and rows (1 to 100), the order the tiles flip in (0
// none, 1 left, 2 right, 3 up, 4 down, 5 up left, 6 up right, 7 down left,
// 8 down right), staggered flips and folded tiles.
class LVideoTransitionTileFlipSettings {
public:
  // "%u %u %u %i %i" as far as the text goes.
  explicit LVideoTransitionTileFlipSettings(const char* text);
  void GetCustomData(char* buffer) const;

  uint32_t columns = 5;
  uint32_t rows = 5;
  uint32_t order = 0;
  bool jitter = true;
  bool perspective = true;
};

// The settings texts of older project files (before version 8) held the
// Zoom positions as 1.25 - v: four numbers (missing ones 0) converted and
// written back with six decimals, into a 260-byte buffer.
void LVideoTransitionConvertOldZoomSettings(const char* text, char* buffer);

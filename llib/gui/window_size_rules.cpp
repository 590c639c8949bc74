#include "llib/gui/window_size_rules.h"

#include <algorithm>

namespace {

// A value not above the lower bound gives the lower bound, otherwise at most the upper one.
int Clamp(int value, int lower, int upper) { return value <= lower ? lower : std::min(value, upper); }

}  // namespace

void LCenteredWindowPosition(int areaWidth, int areaHeight, int width, int height, int& x, int& y) {
  x = (areaWidth - width) / 2;
  y = (areaHeight - height) / 3;
}

LRestoredWindowPlacement LRestoreWindowPlacement(int areaWidth, int areaHeight, int menuBarHeight, int storedWidth,
                                                 int storedHeight, int storedX, int storedY, int minimumWidth,
                                                 int minimumHeight, int barsHeight) {
  LRestoredWindowPlacement placement;
  placement.width = Clamp(storedWidth, std::min(minimumWidth, areaWidth), areaWidth);
  placement.height = Clamp(storedHeight, std::min(minimumHeight, areaHeight), areaHeight) + barsHeight;
  placement.width = std::min(placement.width, areaWidth);
  placement.height = std::min(placement.height, areaHeight);
  // The halves are unsigned shifts: never negative, as the sizes are within the area.
  int halfFreeWidth = static_cast<int>(static_cast<unsigned>(areaWidth - placement.width) >> 1);
  int halfFreeHeight = static_cast<int>(static_cast<unsigned>(areaHeight - placement.height) >> 1);
  placement.x = Clamp(storedX, 0, halfFreeWidth);
  placement.y = Clamp(storedY, menuBarHeight, std::max(menuBarHeight, halfFreeHeight));
  return placement;
}

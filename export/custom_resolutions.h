// The five newest picture sizes the user entered in any export panel, newest first, kept
// as "ExportDialog"/"CustomWidth1".."CustomWidth5" and "CustomHeight1".."CustomHeight5". A
// pair that is not two numbers from 1 to 65535 ends the list, as a zero does, so that a
// damaged store offers no impossible size.
#pragma once

inline constexpr int kLCustomResolutionCount = 5;

struct LCustomResolution {
  int width = 0;
  int height = 0;
  bool operator==(const LCustomResolution&) const = default;
};

// The leading valid pairs; their count.
int LReadCustomResolutions(LCustomResolution (&sizes)[kLCustomResolutionCount]);
// Pair index (0 first) is written; a zero pair ends the list there.
void LWriteCustomResolution(int index, const LCustomResolution& size);

// The colour depth of the main display in bits per pixel (24 or 32 on today's desktops), as
// the painting and window code asks for it; 0 while the program has no display. A display
// mode is named by its pixel-encoding text, one per depth.
#pragma once

int LMacGetCurrentColorDepth();

struct LDisplayMode {
  const char* pixelEncoding = "";
};

// The main display's mode: the encoding of its depth (empty for a depth without one).
LDisplayMode LGetCurrentDisplayMode();
// 32, 16 or 8 by the encoding (compared without regard to case), 0 for any other.
int LMacGetDisplayBitsPerPixelForMode(const LDisplayMode& mode);

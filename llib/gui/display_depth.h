// The colour depth of the main display in bits per pixel (24 or 32 on today's desktops), as
// the painting and window code asks for it; 0 while the program has no display.
#pragma once

int LMacGetCurrentColorDepth();

// The subpicture of a menu page: a ring around each button in the pattern colour on a
// clear ground, over the whole frame, shown at once (forced) with every contrast 0, so
// that only the button the highlight information picks shows, in its state's colours.
#pragma once

#include <cstdint>
#include <vector>

#include "llib/disc/disc_menu.h"

// The subpicture unit; empty when it would not fit one (64 KiB).
std::vector<uint8_t> LDVDMenuSubpictureUnit(const LDiscMenuPage& page);

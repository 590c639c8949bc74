// A menu page as a television shows it: the page's picture brought to its display aspect
// (4:3 or 16:9) at a width, with the highlight on the button the remote is on.
#pragma once

#include "llib/disc/disc_menu.h"
#include "llib/graphics/image_buffer.h"

// BGRA, width wide; an empty buffer for a page the menu does not have. selected: -1 for
// no highlight.
LImageBuffer LDiscMenuPreview(const LDiscMenu& menu, int page, int selected, int width);

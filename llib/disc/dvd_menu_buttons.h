// A menu page's buttons as players are told them: the highlight ring around each button
// (its rectangle is the button's, widened by the ring), the command each button runs, and
// the highlight information of the page's NAV packs (rectangles, colours and contrasts
// for the selected and the activated button, commands, the arrows' neighbours).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "llib/disc/disc_menu.h"
#include "llib/disc/dvd_menu_layout.h"
#include "llib/disc/dvd_title_layout.h"

inline constexpr int kLDVDMaxButtons = 36;
// The ring's outer edge lies this far outside the button; the ring is kLDVDHighlightRing wide.
inline constexpr int kLDVDHighlightMargin = 6;
inline constexpr int kLDVDHighlightRing = 4;
// The menus' colour table: the background, the selected and the activated highlight.
inline constexpr int kLDVDColourClear = 0, kLDVDColourSelected = 1, kLDVDColourActivated = 2;

// Inclusive pixel bounds, inside the frame.
struct LDVDHighlightRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
LDVDHighlightRect LDVDButtonHighlight(const LDiscMenuButton& button, int width, int height);

// The menu as DVD players can show it on a disc of that standard: at least one page,
// each a BGRA picture of 720 x 576 (PAL) or 720 x 480, with 1 to 36 buttons inside it
// whose pages and neighbours exist. False with error naming the first fault.
bool LDVDCheckMenu(const LDiscMenu& menu, bool pal, std::string& error);

// Each page's button commands and the entry chains they need, into menus (its pages
// already there, one for each of the menu's): a chapter button enters the title's
// program of that chapter of chapters (the title's chapter positions in ms, as the
// title's cells were made from). False with error for a chapter the title lacks.
bool LDVDPlanMenuCommands(const LDiscMenu& menu, const LDVDTitleLayout& title,
                          const std::vector<int64_t>& chapters, LDVDMenuLayout& menus,
                          std::string& error);

// The highlight information of unit `unit` of page index into pci (a NAV pack's PCI data,
// its general part already written).
void LDVDWriteHighlightInfo(uint8_t* pci, const LDiscMenu& menu, const LDVDMenuLayout& menus,
                            size_t page, size_t unit);

// The menus of a DVD-Video in VIDEO_TS.VOB: each page of the designer's menu one VOB of
// one cell, an MPEG-2 still (one picture, held by the cell) or, with a menu sound or a
// loop length, a loop of that length with the sound in AC-3; its highlight subpicture
// shown from the first picture; every NAV pack complete, with the page's buttons in its
// highlight information. Pages follow one another in time, so the file plays through.
#pragma once

#include <string>
#include <vector>

#include "llib/disc/disc_menu.h"
#include "llib/disc/dvd_menu_layout.h"
#include "llib/disc/dvd_title_layout.h"
#include "llib/gen/process_interface.h"

// The longest turn of a looping page; a longer sound is cut there.
inline constexpr double kLDVDMenuLongestLoop = 120;

// VIDEO_TS.VOB into the folder videoTs (through a work file), for the title already laid
// out (its chapters, the positions in ms its cells were made from, and its standard);
// menus takes what the IFO writer needs. 0 done, 1 stopped, 2 failed with error set.
LProcessResult LDVDAuthorMenus(LProcessInterface& process, const LDiscMenu& menu,
                               const LDVDTitleLayout& title, const std::vector<int64_t>& chapters,
                               const std::string& videoTs, LDVDMenuLayout& menus,
                               std::string& error);

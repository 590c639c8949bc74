// The IFO files of a one-title DVD-Video, and their BUP copies: the video manager
// (VIDEO_TS.IFO: one title, a first-play command that starts it or, with menus, shows the
// main menu; the menus' chains, cells and units) and the title
// set (VTS_01_0.IFO: one program chain whose cells are the chapters, one program each, the
// part-of-title table, the time map, the cell and VOB unit address maps, and the
// attributes of the streams written; with menus, the title's end returns to the main
// menu, its pre-commands start the chapter a chapter button asked for, and a root menu
// sends the remote's menu key to the main menu).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "llib/disc/dvd_menu_layout.h"
#include "llib/disc/dvd_title_layout.h"

// menus: null for a disc without menus.
std::vector<uint8_t> LDVDMakeVideoManager(const LDVDTitleLayout& layout,
                                          const LDVDMenuLayout* menus = nullptr);
std::vector<uint8_t> LDVDMakeTitleSet(const LDVDTitleLayout& layout,
                                      const LDVDMenuLayout* menus = nullptr);

// The four files into folder (the VIDEO_TS folder), each through a work file beside it;
// none is in place unless all four could be written (the manager goes in last). False with
// error set.
bool LDVDWriteNavigation(const char* folder, const LDVDTitleLayout& layout, std::string& error,
                         const LDVDMenuLayout* menus = nullptr);

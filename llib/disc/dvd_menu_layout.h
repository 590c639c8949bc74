// What the navigation of a disc's menus is made from, as the menu VOB writer leaves it
// for the IFO writer: each page's VOB units in VIDEO_TS.VOB (one VOB and one cell per
// page), whether it stands still or loops, and the entry chains that follow the pages'
// chains: each starts title 1 at one of its programs.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "llib/disc/dvd_title_layout.h"
#include "llib/disc/dvd_vm_commands.h"

struct LDVDMenuPage {
  std::vector<LDVDVobu> vobus;  // sectors from the start of VIDEO_TS.VOB
  bool still = true;            // one picture held for ever; else the cell plays again
  std::vector<LDVDCommand> commands;  // each button's, in the page's order
};

struct LDVDMenuLayout {
  bool wide = false;
  bool sound = false;  // the pages carry an AC-3 stream
  std::vector<LDVDMenuPage> pages;
  // Programs of title 1, one for each chain after the pages' (1 is the title's start).
  std::vector<int> entries;
  // The menus' colour table (0xRRGGBB): the highlight's colours are entries 1 and 2.
  std::array<uint32_t, 16> colours = {};

  int64_t TotalSectors() const {
    return pages.empty() || pages.back().vobus.empty() ? 0
                                                       : pages.back().vobus.back().lastSector + 1;
  }
  // The chain (1-based) that enters title 1 at program, 0 when there is none.
  int EntryChain(int program) const {
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i] == program) return int(pages.size() + i + 1);
    return 0;
  }
};

// Completing the NAV packs of a title in place once the whole title is known: each unit's
// addresses and times (PCI and DSI general information), its cell and the time within it,
// the title's first and last picture times, the sound sync offset and the search table
// (VOBU_SRI) that players jump forwards and backwards with inside a cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "llib/disc/dvd_title_layout.h"
#include "llib/gen/process_interface.h"

// Search-table entries: the target unit holds pictures; no unit that far inside the cell.
inline constexpr uint32_t kLDVDSearchVideo = 0x80000000u;
inline constexpr uint32_t kLDVDSearchEndOfCell = 0x3FFFFFFFu;

// The NAV pack of unit index of the layout: its PCI and DSI fields written into pack (2048
// bytes, the NAV pack as the writer left it).
void LDVDFillNavPack(uint8_t* pack, const LDVDTitleLayout& layout, size_t index);

// Every NAV pack of the VOB files (paths in order, whole packs) rewritten in place. 0 done,
// 1 stopped, 2 failed with error set.
LProcessResult LDVDCompleteNavPacks(LProcessInterface& process,
                                    const std::vector<std::string>& paths,
                                    const LDVDTitleLayout& layout, std::string& error);

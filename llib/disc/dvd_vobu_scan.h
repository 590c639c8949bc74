// The reading of a title's VOB files that disc authoring needs for the navigation: one
// VOB unit per NAV pack, with the presentation times of its pictures, its system clock,
// its last pack and its first sound pack. The writer's NAV records give the units' reference
// ends and must name the same NAV packs as the files hold.
#pragma once

#include <string>
#include <vector>

#include "llib/disc/dvd_title_layout.h"
#include "llib/gen/process_interface.h"
#include "llib/media/vob_nav_pack.h"

// paths: the VOB files in order. frameTicks: one picture's time at 90 kHz (3600 for PAL,
// 3003 for NTSC), which ends the last unit. 0 done, 1 stopped, 2 failed with error set
// (a file that cannot be read or is no whole number of packs, a NAV pack that is not where
// the records say, or a NAV pack whose two packets are not where players look for them).
LProcessResult LDVDScanVobus(LProcessInterface& process, const std::vector<std::string>& paths,
                             const NAVPackData* records, size_t count, int64_t frameTicks,
                             std::vector<LDVDVobu>& vobus, std::string& error);

// The offsets in a NAV pack of its two packets' data (after the sub-stream byte).
inline constexpr int kLDVDPCIData = 0x2D;
inline constexpr int kLDVDDSIData = 0x407;

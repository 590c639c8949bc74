// The scalefactors at the start of a granule's main data: MPEG-1 with slen1/slen2 and
// the granule-0 reuse of scfsi, MPEG-2 and 2.5 with their six partitions.
#pragma once

#include <cstdint>

#include "llib/media/mp3_main_data.h"
#include "llib/media/mp3_side_info.h"

struct LMP3Header;

struct LMP3ScaleFactors {
  // Long bands 0..21, short bands [0..12][window]; the last band of each stays 0.
  int32_t l[23] = {};
  int32_t s[13][3] = {};
};

// Reads one granule's scalefactors and answers the bits read. granule0 is the same
// channel's first granule (MPEG-1 granule 1 keeps its values where scfsi is set).
int LMP3DecodeScaleFactors(const LMP3Header& header, const LMP3SideInfo& side, LMP3MainDataBits& bits,
                           const LMP3ScaleFactors& granule0, LMP3ScaleFactors& out);

// The decoding state of one MP3 stream that lives from frame to frame: the reservoir,
// the current frame's header, side information and scalefactors, and where the frame
// lies in the file.
#pragma once

#include <cstdint>

#include "llib/media/mp3_header.h"
#include "llib/media/mp3_main_data.h"
#include "llib/media/mp3_scalefactors.h"
#include "llib/media/mp3_side_info.h"

class LMP3ReadFile;

struct LMP3SharedData {
  LMP3MainData mainData;
  uint16_t bitPosition = 0;  // in mainData
  LMP3Header header;
  LMP3FrameSideInfo sideInfo;
  LMP3ScaleFactors scaleFactors[2][2];  // [granule][channel]
  int64_t frameOffset = 0;
  int64_t nextFrameOffset = 0;
  int framesRead = 1;  // to reach the last decoded frame: more when frames were skipped
};

// With the file just behind `data.header` (and its CRC): reads the side information and
// loads the frame's main data into the reservoir; false when the frame cannot be decoded
// (its main data begins before what the reservoir holds, or is cut or oversized).
bool LMP3DecodeSideInformation(LMP3SharedData& data, LMP3ReadFile& file);

// The scalefactors of every granule and channel of the loaded frame; false when a
// granule's scalefactors would run past its part2_3_length.
bool LMP3DecodeFrameScaleFactors(LMP3SharedData& data);

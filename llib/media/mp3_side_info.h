// The side information of Layer III frames: what each granule of each channel needs to
// find and scale its part of the main data.
#pragma once

#include <cstdint>

struct LMP3Header;

// Reads bits most significant first; never past the end it was given (zeros there).
class LMP3SIBitStream {
public:
  LMP3SIBitStream(const unsigned char* bytes, int byteCount) : bytes_(bytes), endBit_(byteCount * 8) {}
  uint32_t GetBits(int count);
  int GetBitPosition() const { return position_; }

private:
  const unsigned char* bytes_;
  int endBit_;
  uint16_t position_ = 0;
};

struct LMP3SideInfo {
  int32_t granule;
  int32_t channel;
  int32_t scfsi[4];
  int32_t part2_3_length;
  int32_t big_values;  // at most 288: the pairs fill 576 lines
  int32_t global_gain;
  int32_t scalefac_compress;
  int32_t intensity_scale;  // 0 or 1 for an MPEG-2/2.5 intensity channel, else 2
  int32_t block_type;
  int32_t mixed_block_flag;
  int32_t table_select[3];
  int32_t subblock_gain[3];  // times 4
  int32_t region0_count;
  int32_t region1_count;
  int32_t preflag;
  int32_t scalefac_scale;
  int32_t count1table_select;
};

struct LMP3FrameSideInfo {
  int mainDataBegin = 0;
  LMP3SideInfo granules[2][2] = {};  // [granule][channel]
};

// Parses the side information that follows the header (and CRC) of a frame.
void LMP3ParseSideInfo(const LMP3Header& header, const unsigned char* bytes, LMP3FrameSideInfo& out);

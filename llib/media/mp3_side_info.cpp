/*
 * Unpacks a frame's side information into one record per granule and channel. The fields have no
 * markers, so their place follows from the widths read before them, which depend on the MPEG
 * version, the channel count and the window switching bit. A single bit reader runs through the
 * whole block, and the order of its calls is the format.
 */
#include "llib/media/mp3_side_info.h"

#include <algorithm>

#include "llib/media/mp3_header.h"

uint32_t LMP3SIBitStream::GetBits(int count) {
  uint32_t value = 0;
  for (int i = 0; i < count; ++i) {
    int bit = 0;
    // Position 10 is byte 1, shifted right by 5. At the end the position stays put and zeros fill
    // the value.
    if (position_ < endBit_) bit = (bytes_[position_ >> 3] >> (7 - (position_ & 7))) & 1;
    value = value << 1 | uint32_t(bit);
    if (position_ < endBit_) ++position_;
  }
  return value;
}

void LMP3ParseSideInfo(const LMP3Header& header, const unsigned char* bytes, LMP3FrameSideInfo& out) {
  const bool mpeg1 = header.version == 0;
  const int channels = header.IsSingleChannel() ? 1 : 2;
  const int granules = mpeg1 ? 2 : 1;
  const bool intensity = header.mode == 1 && (header.modeExtension & 1);
  LMP3SIBitStream bits(bytes, header.GetSideInfoLength());
  out = LMP3FrameSideInfo{};
  out.mainDataBegin = int(bits.GetBits(mpeg1 ? 9 : 8));
  // These bits are dropped but must be consumed. MPEG-1 stereo then adds up to 9 + 3 + 8 + 4 * 59
  // = 256 bits, or 32 bytes.
  bits.GetBits(mpeg1 ? (channels == 1 ? 5 : 3) : (channels == 1 ? 1 : 2));
  int scfsi[2][4] = {};
  if (mpeg1)
    for (int ch = 0; ch < channels; ++ch)
      for (int band = 0; band < 4; ++band) scfsi[ch][band] = int(bits.GetBits(1));
  for (int gr = 0; gr < granules; ++gr) {
    for (int ch = 0; ch < channels; ++ch) {
      LMP3SideInfo& s = out.granules[gr][ch];
      s.granule = gr;
      s.channel = ch;
      for (int band = 0; band < 4; ++band) s.scfsi[band] = scfsi[ch][band];
      s.part2_3_length = int(bits.GetBits(12));
      s.big_values = std::min(int(bits.GetBits(9)), 288);
      s.global_gain = int(bits.GetBits(8));
      s.intensity_scale = 2;
      if (mpeg1) {
        s.scalefac_compress = int(bits.GetBits(4));
      } else if (intensity && ch == 1) {
        // 8 + 1 bits take the place of the 9 read below, so the following fields stay aligned.
        s.scalefac_compress = int(bits.GetBits(8));
        s.intensity_scale = int(bits.GetBits(1));
      } else {
        s.scalefac_compress = int(bits.GetBits(9));
      }
      if (bits.GetBits(1)) {  // window switching
        s.block_type = int(bits.GetBits(2));
        s.mixed_block_flag = int(bits.GetBits(1));
        for (int i = 0; i < 2; ++i) s.table_select[i] = int(bits.GetBits(5));
        for (int i = 0; i < 3; ++i) s.subblock_gain[i] = int(bits.GetBits(3)) * 4;
        s.region0_count = 7;
        s.region1_count = 13;
        // Short blocks reuse nothing from granule 0, whatever the frame's flags say.
        if (s.block_type == 2)
          for (int band = 0; band < 4; ++band) s.scfsi[band] = 0;
      } else {
        for (int i = 0; i < 3; ++i) s.table_select[i] = int(bits.GetBits(5));
        s.region0_count = int(bits.GetBits(4));
        s.region1_count = int(bits.GetBits(3));
      }
      // MPEG-2 and 2.5 have no preflag bit: it is derived, and reading one here would shift the
      // rest.
      s.preflag = mpeg1 ? int(bits.GetBits(1)) : (s.scalefac_compress >= 500 ? 1 : 0);
      s.scalefac_scale = int(bits.GetBits(1));
      s.count1table_select = int(bits.GetBits(1));
    }
  }
}

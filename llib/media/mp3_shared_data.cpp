/*
 * Prepares one frame for decoding in two steps that share one LMP3SharedData. The first parses the
 * side information and loads the main data it points to. The second walks those bytes for
 * scalefactors, so it needs a successful first step for the same frame.
 */
#include "llib/media/mp3_shared_data.h"

#include "llib/media/mp3_read_file.h"

bool LMP3DecodeSideInformation(LMP3SharedData& data, LMP3ReadFile& file) {
  unsigned char side[32] = {};
  const int length = data.header.GetSideInfoLength();
  if (int(file.ReadData(side, size_t(length))) != length) return false;
  LMP3ParseSideInfo(data.header, side, data.sideInfo);
  data.bitPosition = 0;
  return data.mainData.Load(file, data.sideInfo.mainDataBegin, data.header.GetMainDataLength());
}

bool LMP3DecodeFrameScaleFactors(LMP3SharedData& data) {
  const int granules = data.header.version == 0 ? 2 : 1;
  const int channels = data.header.IsSingleChannel() ? 1 : 2;
  int start = 0;
  bool fits = true;
  for (int gr = 0; gr < granules; ++gr) {
    for (int ch = 0; ch < channels; ++ch) {
      const LMP3SideInfo& side = data.sideInfo.granules[gr][ch];
      const int end = start + side.part2_3_length;
      LMP3MainDataBits bits(data.mainData, start, end);
      int used = LMP3DecodeScaleFactors(data.header, side, bits, data.scaleFactors[0][ch],
                                        data.scaleFactors[gr][ch]);
      // A granule reaching beyond the reservoir is cut off by the reader: it shows here.
      if (bits.GetEnd() < end || used > side.part2_3_length) fits = false;
      // Moves on by the declared length, not by the bits used: lengths 700 and 500 give ranges 0
      // to 700 and 700 to 1200.
      start = end;
    }
  }
  return fits;
}

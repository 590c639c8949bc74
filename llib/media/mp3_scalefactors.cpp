/*
 * Reads the scalefactors of one granule, with the header version choosing between two layouts.
 * Both first turn scalefac_compress into bit widths and then read the values in band order, for
 * short blocks three windows per band. A width of 0 reads no bits and gives 0.
 */
#include "llib/media/mp3_scalefactors.h"

#include "llib/media/mp3_header.h"

namespace {

// scalefac_compress indexes both tables: 15 gives widths of 4 and 3 bits.
const int slen1_table[16] = {0, 0, 0, 0, 3, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4};
const int slen2_table[16] = {0, 1, 2, 3, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 2, 3};
// Scalefactors per partition: [decomposition][long, short, mixed][partition].
const int sfb_nr_table[6][3][4] = {
    {{6, 5, 5, 5}, {9, 9, 9, 9}, {6, 9, 9, 9}},   {{6, 5, 7, 3}, {9, 9, 12, 6}, {6, 9, 12, 6}},
    {{11, 10, 0, 0}, {18, 18, 0, 0}, {15, 18, 0, 0}}, {{7, 7, 7, 0}, {12, 12, 12, 0}, {6, 15, 12, 0}},
    {{6, 6, 6, 3}, {12, 9, 9, 6}, {6, 12, 9, 6}},  {{8, 8, 5, 0}, {15, 12, 9, 0}, {6, 18, 9, 0}}};

void DecodeMPEG1(const LMP3SideInfo& side, LMP3MainDataBits& bits, const LMP3ScaleFactors& granule0,
                 LMP3ScaleFactors& out) {
  const int slen1 = slen1_table[side.scalefac_compress & 15];
  const int slen2 = slen2_table[side.scalefac_compress & 15];
  // A mixed block has 8 long bands and then short bands from 3 on, 35 values in all; with widths 4
  // and 3 that is 17 * 4 + 18 * 3 = 122 bits.
  if (side.block_type == 2) {
    int firstShort = 0;
    if (side.mixed_block_flag) {
      for (int band = 0; band < 8; ++band) out.l[band] = int32_t(bits.GetBits(slen1));
      firstShort = 3;
    }
    for (int band = firstShort; band < 12; ++band)
      for (int w = 0; w < 3; ++w) out.s[band][w] = int32_t(bits.GetBits(band < 6 ? slen1 : slen2));
    return;
  }
  static const int groups[5] = {0, 6, 11, 16, 21};
  for (int g = 0; g < 4; ++g) {
    // A reused group takes no bits from the stream, so granule0 must hold the values decoded for
    // granule 0.
    const bool reuse = side.granule == 1 && side.scfsi[g];
    for (int band = groups[g]; band < groups[g + 1]; ++band)
      out.l[band] = reuse ? granule0.l[band] : int32_t(bits.GetBits(g < 2 ? slen1 : slen2));
  }
}

void DecodeMPEG2(const LMP3SideInfo& side, LMP3MainDataBits& bits, LMP3ScaleFactors& out) {
  // Widths not set below stay 0, so a partition that has values but no width yields zeros without
  // reading.
  int slen[4] = {};
  int table;
  const int sfc = side.scalefac_compress;
  // The same number splits differently on the two sides: 100 gives widths 2, 4, 4, 0 here, but 1,
  // 1, 1, 0 when intensity_scale is 2.
  if (side.intensity_scale != 2) {  // the intensity channel's upper 8 bits
    if (sfc < 180) {
      slen[0] = sfc / 36, slen[1] = (sfc % 36) / 6, slen[2] = sfc % 6, table = 3;
    } else if (sfc < 244) {
      int s = sfc - 180;
      slen[0] = (s % 64) >> 4, slen[1] = (s % 16) >> 2, slen[2] = s % 4, table = 4;
    } else {
      int s = sfc - 244;
      slen[0] = s / 3, slen[1] = s % 3, table = 5;
    }
  } else if (sfc < 400) {
    slen[0] = (sfc >> 4) / 5, slen[1] = (sfc >> 4) % 5, slen[2] = (sfc % 16) >> 2, slen[3] = sfc % 4, table = 0;
  } else if (sfc < 500) {
    int s = sfc - 400;
    slen[0] = (s >> 2) / 5, slen[1] = (s >> 2) % 5, slen[2] = s % 4, table = 1;
  } else {
    int s = sfc - 500;
    slen[0] = s / 3, slen[1] = s % 3, table = 2;
  }
  const int kind = side.block_type != 2 ? 0 : side.mixed_block_flag ? 2 : 1;
  // Each row of sfb_nr_table adds up to 21 long, 36 short or 33 mixed values, so 39 entries
  // suffice; a changed row must keep its sum.
  int values[39] = {};
  int n = 0;
  for (int p = 0; p < 4; ++p)
    for (int i = 0; i < sfb_nr_table[table][kind][p]; ++i) values[n++] = int(bits.GetBits(slen[p]));
  int k = 0;
  if (kind == 0) {
    for (int band = 0; band < 21; ++band) out.l[band] = values[k++];
    return;
  }
  int firstShort = 0;
  // Mixed blocks have 6 long bands here, not the 8 of DecodeMPEG1, then 9 short bands of three
  // windows: 6 + 27 = 33.
  if (kind == 2) {
    for (int band = 0; band < 6; ++band) out.l[band] = values[k++];
    firstShort = 3;
  }
  for (int band = firstShort; band < 12; ++band)
    for (int w = 0; w < 3; ++w) out.s[band][w] = values[k++];
}

}  // namespace

int LMP3DecodeScaleFactors(const LMP3Header& header, const LMP3SideInfo& side, LMP3MainDataBits& bits,
                           const LMP3ScaleFactors& granule0, LMP3ScaleFactors& out) {
  const int start = bits.GetPosition();
  LMP3ScaleFactors fresh;
  if (header.version == 0)
    DecodeMPEG1(side, bits, granule0, fresh);
  else
    DecodeMPEG2(side, bits, fresh);
  // Copying only at the end lets out be the same object as granule0.
  out = fresh;
  // Reads stop at the reader's end, so this counts the bits really consumed, not those the widths
  // asked for.
  return bits.GetPosition() - start;
}

// The fixed tables of Layer III decoding that depend only on the stream's version and
// sample rate: scalefactor band boundaries, the order of decoded values in short and
// mixed blocks, the intensity-stereo ratios, pretab and the alias-reduction butterflies.
#pragma once

#include <cstdint>

struct LMP3BandTables {
  // Long-band starts (23 boundaries, the last 576) and short-band starts already times 3
  // (14 boundaries: lines across the three windows), by [version][sample-rate index].
  static const int16_t sfb_start_long[3][3][23];
  static const int16_t sfb_start_short[3][3][14];
  static const int pretab[22];
  // Intensity ratios: row 0 and 1 for MPEG-2/2.5 intensity scale 0 and 1, row 2 MPEG-1.
  static const float (&Kl())[3][32];
  static const float (&Kr())[3][32];
  // Butterfly factors of the alias reduction.
  static const float Cs[8];
  static const float Ca[8];
};

// Where each decoded value of a granule goes: identity for long blocks; short blocks
// interleave the three windows line by line (window w, line l of short band b lands at
// band start + 3l + w); mixed blocks keep the long order below the third short band.
struct LMP3ReorderTables {
  uint16_t identity[576];
  uint16_t shortBlocks[576];
  uint16_t mixedBlocks[576];

  // False for a version or sample-rate index beyond the tables.
  bool Build(int version, int sampleRateIndex);
};

// Tables that every MP3 stream reads and none writes: built once for the process on
// first use, even when several threads open MP3 files at the same moment.
#pragma once

struct LMP3LookupTables {
  static constexpr int kPowerEntries = 8207;

  // cos((2k+1)(i+16)pi/64) x 2^19: the synthesis filter bank's output is then in
  // 20-bit sample units.
  float matrix[64][32];
  // 2^((g-210)/4) for global_gain g.
  float globalGain[256];
  // 2^(-i/2).
  float scalefactor[65];
  // |x|^(4/3) for the decoded magnitudes 0..8206.
  float power43[kPowerEntries];

  void InitTables();
};

// The one instance, built on the first call.
const LMP3LookupTables& GetMp3LookUpTable();

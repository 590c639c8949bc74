// Constant tables of the DS2 dictation decoder. The reflection-coefficient codebooks are
// not among them: no permitted source of their values exists yet, so they are looked up
// through LDS2GetCodebook and a mode without one cannot be decoded.
#pragma once

#include <cstdint>

extern const int DS2HeaderPacking1[14];
extern const int DS2HeaderPacking2[16];
// Row r, entry i: C(i, r); row 0 is all zeros.
extern const uint32_t DS2Combinations[8][72];
extern const double DS2StraightTwo[32];
extern const double DS2CosineParabolic[64];
extern const double DS2ExponentTwo[64];
extern const double DS2ExponentOne[64];
extern const double DS2StraightThree[8];
extern const double DS2StraightOne[8];

constexpr int kLDS2StandardRow = 32;   // entries between rows, standard mode (14 rows)
constexpr int kLDS2Type6Row = 256;     // type-6 mode (16 rows)

// The codebook of a block type (0 or 6), rows of the spacing above; null when none is
// available.
const double* LDS2GetCodebook(int type);
// Tests set codebooks of their own (null for none).
void LDS2SetCodebooksForTesting(const double* standard, const double* type6);

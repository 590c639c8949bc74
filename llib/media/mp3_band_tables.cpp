/*
 * Holds the band boundaries as literals and computes the intensity ratios and butterfly factors
 * from their formulas. Kl and Kr hand out two halves of one table that is built on first use, so
 * neither depends on the order in which other static objects start. LMP3ReorderTables::Build
 * derives its three index tables from the short-band boundaries, which is why those must span 0 to
 * 576 in multiples of three.
 */
#include "llib/media/mp3_band_tables.h"

#include <cmath>

#define LONG44 {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 52, 62, 74, 90, 110, 134, 162, 196, 238, 288, 342, 418, 576}
#define LONG48 {0, 4, 8, 12, 16, 20, 24, 30, 36, 42, 50, 60, 72, 88, 106, 128, 156, 190, 230, 276, 330, 384, 576}
#define LONG32 {0, 4, 8, 12, 16, 20, 24, 30, 36, 44, 54, 66, 82, 102, 126, 156, 194, 240, 296, 364, 448, 550, 576}
#define LONG22 {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 116, 140, 168, 200, 238, 284, 336, 396, 464, 522, 576}
#define LONG24 {0, 6, 12, 18, 24, 30, 36, 44, 54, 66, 80, 96, 114, 136, 162, 194, 232, 278, 332, 394, 464, 540, 576}
#define LONG8 {0, 12, 24, 36, 48, 60, 72, 88, 108, 132, 160, 192, 232, 280, 336, 400, 476, 566, 568, 570, 572, 574, 576}
// Short boundaries count lines of all three windows together: the band from 48 to 66 has 6 lines
// in each window.
#define SHORT44 {0, 12, 24, 36, 48, 66, 90, 120, 156, 198, 252, 318, 408, 576}
#define SHORT48 {0, 12, 24, 36, 48, 66, 84, 114, 150, 192, 240, 300, 378, 576}
#define SHORT32 {0, 12, 24, 36, 48, 66, 90, 126, 174, 234, 312, 414, 540, 576}
#define SHORT22 {0, 12, 24, 36, 54, 72, 96, 126, 168, 222, 300, 396, 522, 576}
#define SHORT24 {0, 12, 24, 36, 54, 78, 108, 144, 186, 240, 312, 408, 540, 576}
#define SHORT16 {0, 12, 24, 36, 54, 78, 108, 144, 186, 240, 312, 402, 522, 576}
#define SHORT8 {0, 24, 48, 72, 108, 156, 216, 288, 372, 480, 486, 492, 498, 576}

// MPEG-2.5 at 11.025 and 12 kHz uses MPEG-2's 22.05 kHz long and 16 kHz short bands.
const int16_t LMP3BandTables::sfb_start_long[3][3][23] = {
    {LONG44, LONG48, LONG32}, {LONG22, LONG24, LONG22}, {LONG22, LONG22, LONG8}};
const int16_t LMP3BandTables::sfb_start_short[3][3][14] = {
    {SHORT44, SHORT48, SHORT32}, {SHORT22, SHORT24, SHORT16}, {SHORT16, SHORT16, SHORT8}};

const int LMP3BandTables::pretab[22] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 3, 3, 3, 2, 0};

namespace {

struct Intensity {
  // Entries that the constructor does not reach, positions 7 to 31 of row 2, stay zero in both
  // channels.
  float l[3][32] = {};
  float r[3][32] = {};
  Intensity() {
    for (int row = 0; row < 2; ++row) {
      const double io = std::pow(2.0, row == 0 ? -0.25 : -0.5);
      for (int p = 0; p < 32; ++p) {
        // Integer division gives two neighbouring positions the same power. In row 0, position 3
        // scales the left by io squared, about 0.707, and position 4 scales the right by the same.
        l[row][p] = p & 1 ? float(std::pow(io, (p + 1) / 2)) : 1.0f;
        r[row][p] = p & 1 ? 1.0f : float(std::pow(io, p / 2));
      }
    }
    const double pi = std::acos(-1.0);
    for (int p = 0; p < 7; ++p) {
      if (p == 6) {  // tan(pi/2): all to the left
        l[2][p] = 1.0f, r[2][p] = 0.0f;
        continue;
      }
      // The two shares add up to 1: position 3 has t = 1 and gives each side half, position 0
      // sends all to the right.
      const double t = std::tan(p * pi / 12);
      l[2][p] = float(t / (1 + t));
      r[2][p] = float(1 / (1 + t));
    }
  }
};

const Intensity& IntensityTables() {
  static const Intensity tables;  // constant once built; C++ makes the first use safe
  return tables;
}

}  // namespace

const float (&LMP3BandTables::Kl())[3][32] { return IntensityTables().l; }
const float (&LMP3BandTables::Kr())[3][32] { return IntensityTables().r; }

// Each CS and CA pair satisfies cs * cs + ca * ca = 1, and CA keeps the sign of c: for -0.6 they
// are about 0.857 and -0.514.
#define CS(c) float(1 / std::sqrt(1 + (c) * (c)))
#define CA(c) float((c) / std::sqrt(1 + (c) * (c)))
const float LMP3BandTables::Cs[8] = {CS(-0.6), CS(-0.535), CS(-0.33), CS(-0.185), CS(-0.095), CS(-0.041), CS(-0.0142), CS(-0.0037)};
const float LMP3BandTables::Ca[8] = {CA(-0.6), CA(-0.535), CA(-0.33), CA(-0.185), CA(-0.095), CA(-0.041), CA(-0.0142), CA(-0.0037)};

bool LMP3ReorderTables::Build(int version, int sampleRateIndex) {
  // Checked before the boundaries are indexed; on false the tables are left untouched.
  if (version < 0 || version > 2 || sampleRateIndex < 0 || sampleRateIndex > 2) return false;
  const int16_t* bands = LMP3BandTables::sfb_start_short[version][sampleRateIndex];
  for (int i = 0; i < 576; ++i) identity[i] = uint16_t(i);
  for (int b = 0; b < 13; ++b) {
    const int start = bands[b];
    const int width = (bands[b + 1] - start) / 3;
    for (int w = 0; w < 3; ++w)
      for (int l = 0; l < width; ++l) {
        const int decoded = start + w * width + l;
        shortBlocks[decoded] = uint16_t(start + 3 * l + w);
        // The first three short bands keep their order, which covers 36 values at 44.1 kHz and 72
        // at 8 kHz.
        mixedBlocks[decoded] = b < 3 ? uint16_t(decoded) : shortBlocks[decoded];
      }
  }
  return true;
}

/*
 * Computes the shared tables in double precision and narrows them to float; call_once makes
 * threads that arrive during the first call wait until the tables are complete.
 */
#include "llib/media/mp3_lookup_tables.h"

#include <cmath>
#include <mutex>

#include "llib/media/sound_source.h"

void LMP3LookupTables::InitTables() {
  const double pi = std::acos(-1.0);
  for (int i = 0; i < 64; ++i)
    for (int k = 0; k < 32; ++k)
      matrix[i][k] = float(std::cos((2 * k + 1) * (i + 16) * pi / 64) * kLSoundFullScale);
  // Gain 210 gives 1, and four steps more double it: 214 gives 2.
  for (int g = 0; g < 256; ++g) globalGain[g] = float(std::pow(2.0, (g - 210) / 4.0));
  for (int i = 0; i < 65; ++i) scalefactor[i] = float(std::pow(2.0, -i / 2.0));
  for (int x = 0; x < kPowerEntries; ++x) power43[x] = float(std::pow(double(x), 4.0 / 3.0));
}

const LMP3LookupTables& GetMp3LookUpTable() {
  static LMP3LookupTables tables;
  static std::once_flag built;
  std::call_once(built, [] { tables.InitTables(); });
  return tables;
}

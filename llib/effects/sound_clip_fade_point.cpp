#include "llib/effects/sound_clip_fade_point.h"

#include <cmath>

#include "llib/gen/rounding.h"

LdB<signed char> LSoundLevelToDB(double level, bool nearSilence) {
  if (nearSilence ? std::fabs(level + 1) <= 0x1p-52 : level == -1) return LdB<signed char>(-127);
  double db = level > 0 ? level * 12 : level * 48;
  // A level that is no number leaves the sound as it is.
  if (std::isnan(db)) return LdB<signed char>(0);
  db = Round(db);
  if (db < -127) db = -127;
  if (db > 127) db = 127;
  return LdB<signed char>(static_cast<int>(db));
}

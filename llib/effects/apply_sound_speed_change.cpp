/*
 * Wraps a sound in the stages that play it at its chain's speed, one way for playback and another
 * for scrubbing. The result also replaces the caller's handle, so a second call on the same handle
 * applies the speed again.
 */
#include "llib/effects/apply_sound_speed_change.h"

#include <cmath>

#include "llib/media/sound_phase_voc.h"
#include "llib/media/sound_pitch_speed.h"
#include "llib/media/sound_reverse.h"
#include "llib/media/time_change_sound_source.h"

namespace {

// Below this a speed is taken as 0.
constexpr double kNoSpeed = 0x1p-52;

bool Plays(double x) { return std::isfinite(x) && std::fabs(x) > kNoSpeed && x != 1; }

}  // namespace

LSoundSource LApplySoundSpeedChange(LSoundSource& source, const LEffectChain& chain) {
  const double x = chain.speed;
  if (!Plays(x)) return source;
  const bool reversed = x < 0;
  if (reversed) source.SeekSample(source.GetEndSample());
  if (chain.audioPitchChange) {
    if (reversed) source = LSPReverse().OpenSource(source);
    // The reversal is already done by the stage inside, so only the size of the speed goes in; the
    // vocoder below gets the sign too.
    source = LSPPitchSpeed(std::fabs(x), true).OpenSource(source);
  } else {
    source = LSPPhaseVoc(x, true).OpenSource(source);
  }
  return source;
}

LSoundSource LApplySoundSpeedChangeForScrubbing(LSoundSource& source, const LEffectChain& chain) {
  const double x = chain.speed;
  if (!Plays(x)) return source;
  if (x < 0) source.SeekSample(source.GetEndSample());
  source = LSoundSource(new LTimeChangeSoundSourceBase(source, std::fabs(x)));
  // Reversed last, over the mapped positions, unlike in playback.
  if (x < 0) source = LSPReverse().OpenSource(source);
  return source;
}

// The sound of a clip, track clip or sequence at the speed of its chain: the pitch kept
// (the phase vocoder, granular beyond 8 times) or following the speed, and reversed for
// a negative speed; for scrubbing, the input as it plays with positions mapped.
#pragma once

#include "llib/effects/effect_chain.h"
#include "llib/media/sound_source.h"

// Both replace the source in the handle by the wrapped one and return it; a speed that
// is 0 or not finite plays at speed 1.
LSoundSource LApplySoundSpeedChange(LSoundSource& source, const LEffectChain& chain);
LSoundSource LApplySoundSpeedChangeForScrubbing(LSoundSource& source, const LEffectChain& chain);

// The sound effects of a clip's chain as stages over its sound, in chain order. Amplify
// (1001) and pan (1009) become envelopes over their keyframes; the other types come
// from stages registered by type, and an item of a type without one is passed over.
#pragma once

#include "llib/effects/effect_chain.h"
#include "llib/media/sound_source.h"

using LSoundEffectStageOpener = LSoundSource (*)(const LSoundSource& input, const LEffectItem& item);

// For types 1002 to 1008, at start-up before any sound is opened; others are ignored.
void LRegisterSoundEffectStage(int type, LSoundEffectStageOpener opener);

// in and out in ms of the source: the envelopes span them.
LSoundSource LApplySoundEffects(LSoundSource& source, const LEffectChain& chain, int in, int out);

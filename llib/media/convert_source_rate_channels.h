// Brings a source to a rate and a channel count in the cheapest order: channels are
// dropped before resampling and added after it, so the resampler works on the fewer.
#pragma once

#include "llib/media/sound_source.h"

// Replaces the handle's source by the converted one (the same source when it fits).
void LSPConvertSourceRateChannels(int sampleRate, unsigned char channels, LSoundSource& source);

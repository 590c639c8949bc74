/*
 * Reads the handle's format again before each stage: 6 channels at 48000 going to 2 at 44100 are
 * reduced, then resampled, and the last test finds nothing to do.
 */
#include "llib/media/convert_source_rate_channels.h"

#include "llib/media/convert_channels.h"
#include "llib/media/convert_rate.h"

void LSPConvertSourceRateChannels(int sampleRate, unsigned char channels, LSoundSource& source) {
  if (channels < source.GetChannels()) source = LSPConvChannels(channels).OpenSource(source);
  if (sampleRate != source.GetSampleRate())
    source = LSPConvertRate(sampleRate, false).OpenSource(source);
  if (channels != source.GetChannels()) source = LSPConvChannels(channels).OpenSource(source);
}

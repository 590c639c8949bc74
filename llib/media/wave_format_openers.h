// Readers of WAVE codings that live beside the WAVE reader rather than in it (GSM 6.10,
// MP3 in WAVE) register an opener for their format tag here. Until one is registered the
// WAVE reader answers such a file with error 7, so the opener of sound files goes on to
// its other decoders.
#pragma once

#include <cstdint>

#include "llib/media/sound_source.h"
#include "llib/unix/open_file.h"

struct LWaveDataInfo {
  const char* path;
  LSharedReadFile* file;  // positioned at the first data byte; an opener may take it over
  uint32_t dataSize;      // the "data" chunk's size field
  int sampleRate;
  int channels;
  int blockAlign;
  int bitsPerSample;
};

using LWaveFormatOpener = LSoundSource (*)(const LWaveDataInfo& data);

// Registers (or, with null, removes) the opener of a tag; safe from any thread.
void LWaveSetFormatOpener(uint16_t formatTag, LWaveFormatOpener opener);
// Null when none is registered.
LWaveFormatOpener LWaveGetFormatOpener(uint16_t formatTag);

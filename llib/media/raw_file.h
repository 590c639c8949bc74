// Headerless sound files (".raw", ".snd", ".vox"): what they hold comes from their raw
// settings. The codec numbers are the positions in the settings dialog's format list:
// 0 Dialogic ADPCM (always mono), 1 G.711 mu-law, 2 G.711 A-law, 3 16-bit PCM little-
// endian, 4 8-bit unsigned, 5 8-bit signed, 6 16-bit PCM big-endian, 7 32-bit float
// little-endian, 8 32-bit float big-endian.
#pragma once

#include "llib/media/raw_settings.h"
#include "llib/media/sound_source.h"

class LRawFile {
public:
  LRawFile() = delete;

  // Error 1 for an unknown codec, 4 when the file cannot be opened. A file of 4 GiB or
  // more has no size known in advance: its length follows the file.
  static LSoundSource OpenSource(const char* path, const LRawSettings& settings);
  // Dialogic ADPCM at the rate; the channel count is not used.
  static LSoundSource OpenSourceADPCM(const char* path, int sampleRate, int channels);
};

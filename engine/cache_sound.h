// QMCacheSound: the sink the sound cache writes a media file's decoded sound through, a
// 16-bit PCM WAVE file and its peaks file in one pass.
#pragma once

#include "llib/media/sound_sink.h"

class QMCacheSound {
public:
  // An error sink when either file cannot be created.
  static LSoundSink OpenSink(int sampleRate, unsigned char channels, const char* dataPath, const char* peaksPath);
};

// The sound job: copies one sound source into one sound sink at the sink's rate and
// channel count, limited in peaks. A source of known length goes through the copy pump,
// one that still grows while it decodes through the streaming pump. The sound cache uses
// it to decode the sound of media files into cache files.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"

class LSoundSourceToSinkAuto {
public:
  const char* title = "Process Audio";  // not owned
  LSoundSource source;
  LSoundSink sink;
  // In the units of LSoundTime; 0 when not known.
  int64_t expectedLength = 0;
};

// 0 completed, 1 stopped, 2 a failed source or sink.
LProcessResult Process(LProcessInterface& progress, LSoundSourceToSinkAuto& job);

// The streaming pump: copies a source whose end still grows while it decodes (a file
// being written by another program or thread) into a sink, following it until it stops
// streaming and waiting 150 ms whenever it has caught up. Rate, channels and limiting
// as in the copy pump; the status line shows how far it has read.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"
#include "llib/media/sound_time.h"

class LPRSourceToSinkStreaming {
public:
  LPRSourceToSinkStreaming() = default;
  LPRSourceToSinkStreaming(const char* title, const LSoundSource& input, const LSoundSink& output,
                           const LSoundTime& expected = LSoundTime())
      : statusTitle(title), source(input), sink(output), expectedLength(expected) {}

  const char* statusTitle = "Process Audio";  // not owned
  LSoundSource source;
  LSoundSink sink;
  LSoundTime expectedLength;  // 0: unknown, the progress stays indeterminate
};

// 0 completed, 1 stopped, 2 a failed source or sink.
LProcessResult Process(LProcessInterface& progress, LPRSourceToSinkStreaming& job);

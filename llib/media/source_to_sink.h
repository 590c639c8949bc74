// The copy pump: the long operation that copies the whole of a source of known length
// into a sink (saving a clip's sound, importing a sound file, writing decoded audio).
// The source is brought to the sink's rate and channels and limited to full scale first;
// optional edge fades blend its first and last tenth of a second (at most a tenth of its
// length) with a second source, silence unless set. Closing the sink is the caller's.
#pragma once

#include <cstddef>

#include "llib/gen/process_interface.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"

class LPRSourceToSink {
public:
  LPRSourceToSink() = default;
  LPRSourceToSink(const char* title, const LSoundSource& input, const LSoundSink& output,
                  bool fadeEdges)
      : statusTitle(title), source(input), sink(output), edgeFades(fadeEdges) {}

  const char* statusTitle = "Process Audio";  // not owned
  LSoundSource source;
  LSoundSink sink;
  LSoundSource secondSource;  // faded in from and out into; error 1 (silence) unless set
  bool edgeFades = false;
  // Gets the pump's buffer, freed with delete[]; null means the ordinary nothrow new.
  // A null answer for ten blocks makes the pump run with one.
  int* (*allocateBuffer)(size_t samples) = nullptr;
};

// 0 completed, 1 stopped (after the current read or write), 2 a failed source or sink.
LProcessResult Process(LProcessInterface& progress, LPRSourceToSink& job);

// The source at the sink's rate and channel count, limited to full scale (0x80000) where
// it could exceed it: what both pumps write. A 16-bit sink clips only the top half step,
// as other converters do; a limit at 16-bit positive full scale took every sample near a
// peak at 1.0 a step down.
LSoundSource LFitSourceToSink(const LSoundSource& source, const LSoundSink& sink);

// Sinks that write to several sinks at once: each gets the same frames, through a rate
// converter and a channel adapter where it differs from the multi sink, which takes the
// largest rate and channel count of its sinks. A sink that had failed before is written
// to without effect; one that fails while written makes the multi sink fail.
#pragma once

#include <cstdint>

#include "llib/gen/arrays.h"
#include "llib/media/sound_sink.h"

class LSoundSinkMulti {
public:
  // No sinks give an error sink.
  static LSoundSink OpenSink(const LSoundSink* sinks, unsigned long count);
};

class LSoundSinkDuplicate {
public:
  static LSoundSink OpenSink(LSoundSink& first, LSoundSink& second);
};

class LSoundSinkMultiBase : public LSoundSinkBase {
public:
  LSoundSinkMultiBase(const LSoundSink* sinks, unsigned long count, int sampleRate,
                      unsigned char channels);

  void Write(const int* buffer, int frames) override;
  // Every sink is finished, also after one has failed.
  bool Finish() override;

private:
  LArray<LSoundSink> sinks;
  LArray<bool> failedBefore;
  int count;
};

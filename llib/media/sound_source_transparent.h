// The last working source a process opened, kept alive by the process and reachable
// with its own type (for tests and editors that look at the running stage).
#pragma once

#include "llib/media/sound_source.h"

template <class Source>
class LSoundSourceTransparent {
public:
  LSoundSourceTransparent() : source(kLSoundErrorNoSource) {}

  // Takes the new source, releasing the one held before; another handle to it.
  LSoundSource Hold(Source* made) {
    source = LSoundSource(made);
    typed = made;
    return source;
  }
  Source* Get() const { return typed; }
  const LSoundSource& GetSource() const { return source; }

private:
  LSoundSource source;
  Source* typed = nullptr;
};

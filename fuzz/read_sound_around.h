#pragma once

#include <cstdint>
#include <vector>

#include "llib/media/sound_source.h"

// Reads a fuzzed sound where readers go wrong: its start, middle and end, before its start
// and past its end, in pieces of one frame, a few hundred and nearly all the buffer.
inline void ReadSoundAround(const LSoundSource& source, int mostFrames) {
  if (source.Error()) return;
  std::vector<int> buffer(size_t(mostFrames) * source.GetChannels());
  const int64_t end = source.GetEndSample();
  for (int64_t at : {int64_t(0), int64_t(-7), end - 3, end / 2, end + 5}) {
    source.SeekSample(at);
    for (int piece : {1, 333, mostFrames - 334}) source.Get()->Read(buffer.data(), piece);
  }
}

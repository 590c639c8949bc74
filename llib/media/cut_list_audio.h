// Cut-list audio: a sound held as an ordered list of segments of the tank's working files
// (or of silence), read back as one continuous source; copies share the files, not the
// samples. A sink records a new working file and, when it closes, makes its owner a list
// of that one segment.
#pragma once

#include <cstdint>

#include "llib/media/cut_list_segment.h"
#include "llib/media/sound_sink.h"
#include "llib/media/sound_source.h"

class LCutListAudio {
public:
  LCutListAudio() = default;
  LCutListAudio(const LCutListAudio& other);
  LCutListAudio& operator=(const LCutListAudio& other);

  // The sum of the segments' lengths, in frames.
  int64_t GetEndSample() const;
  void SetSingleCutListSegment(const LCutListSegment& segment, int sampleRate, unsigned char channels);

  // Records into a new number of the tank; the list must outlive the sink. The sink fails
  // at once when the tank has no number free or its files cannot be made. The name is
  // not used.
  LSoundSink OpenSink(int sampleRate, unsigned char channels, const char* name);
  // Reads a copy of the list; an empty list gives error 1.
  LSoundSource OpenSource() const;

  LList<LSDFUnknownChunk> unknown;
  int sampleRate = 44100;
  unsigned char channels = 1;
  unsigned char trackNumberPlusOne = 0;
  LList<LCutListSegment> segments;
  char name[260] = {};
};

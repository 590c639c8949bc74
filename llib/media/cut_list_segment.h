// One stretch of cut-list audio: frames start to start + length of a numbered working
// file of the tank, or silence for kLAudioCutNoFile, at a Q24 gain (16777216 = unity).
// Every segment holds one reference to its number; a copy adds one.
#pragma once

#include <cstdint>

#include "llib/gen/chunk_file.h"
#include "llib/gen/owning_list.h"
#include "llib/media/audio_cut_tank.h"

constexpr int32_t kLCutListUnityGain = 16777216;

class LCutListSegment : public LListable {
public:
  // Takes a new number from the tank (kLAudioCutNoFile without one, or when none is free).
  LCutListSegment();
  // Refers to a number already held, or to silence.
  LCutListSegment(LAudioCutRef number, int64_t length, int32_t gain = kLCutListUnityGain,
                  int64_t start = 0);
  LCutListSegment(const LCutListSegment& other);
  LCutListSegment& operator=(const LCutListSegment& other);
  ~LCutListSegment();

  LAudioCutRef number;
  int64_t length = 0;
  int32_t gain = kLCutListUnityGain;
  int64_t start = 0;
  LList<LSDFUnknownChunk> unknown;
};

// Wave profiles for the waveform displays: per pixel column the positive peak and the
// magnitude of the negative peak of the sound in that column, as peak bytes (255 full
// scale), built either by reading the sound or, when a column covers many frames, from
// its peak file (sound_peaks_sink.h). Zero columns, an empty or reversed range and a peak
// file that cannot be opened give zeroed columns.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/media/sound_source.h"

class LWaveControl {
public:
  LWaveControl() = delete;

  // Reads frames start to end of the source, (end - start) / columns for each column,
  // with the fractions carried on. 1 when the process asked to stop (asked every 64
  // columns; the columns not reached keep what they held), else 0.
  static int GenerateWaveProfile(LProcessInterface& process, const LSoundSource& source,
                                 unsigned char* positive, unsigned char* negative, int columns,
                                 int64_t start, int64_t end);
  static int GenerateWaveProfile(const LSoundSource& source, unsigned char* positive,
                                 unsigned char* negative, int columns, int64_t start, int64_t end);

  // The same from the peak file, whose record for the block holding start begins at
  // byteOffset (channels x 2 x (start / 256)); the source gives only its channel count.
  // Each column takes the whole blocks its share of the range reaches; bytes the file does
  // not hold yet count as 0.
  static void GenerateWaveProfileGrf(const LSoundSource& source, unsigned char* positive,
                                     unsigned char* negative, int columns, int64_t start,
                                     int64_t end, const char* peakFilePath, int64_t byteOffset);
};

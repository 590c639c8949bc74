// The four settings the chorus and the flanger share, and their saved form: after the
// base's container, int 0x2000 delay, float 0x2001 modulation frequency, int 0x2002 depth
// and int 0x2003 gain.
#pragma once

#include <cstdint>

#include "llib/gen/chunk_file_reader.h"
#include "llib/gen/chunk_file_writer.h"
#include "llib/unix/file_stream.h"

struct LModulatedDelaySettings {
  int32_t delay = 0;     // ms
  double frequency = 0;  // Hz
  int32_t depth = 0;     // % of the delay
  int32_t gain = 0;      // % of the input

  bool operator==(const LModulatedDelaySettings&) const = default;
  // Equal integers and a frequency within 0.01 Hz.
  bool Matches(const LModulatedDelaySettings& preset) const;

  // Delay within 0..100 ms, depth and gain within 0..100 %, the frequency within
  // 0..highest Hz (0 for a value that is not a number).
  LModulatedDelaySettings Clamped(double highestFrequency) const;

  void Save(LSDFWriter<LOutputStreamFile>& writer) const;
  // One chunk by its id; a value that cannot be read stays as it was.
  void LoadChunk(LSDFReaderChunk<LInputStreamFile>& chunk);
  // Four consecutive chunks in the saved order, whatever their ids.
  void LoadInOrder(LSDFReaderChunkIterator<LInputStreamFile>& it);
};

// The most samples a delay line may hold; longer ones only come from rates no device has.
constexpr int64_t kLModulatedDelayLongestRing = int64_t(1) << 26;

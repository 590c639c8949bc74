// For tests and benchmarks only: the peak file of a WAVE as the sound cache writes it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "llib/media/sound_peaks_sink.h"
#include "llib/media/wave_file.h"

namespace trackviewtest {

inline bool WritePeakFile(const char* wave, const char* peaks) {
  LSoundSource source = LWaveFile::OpenSource(wave);
  if (source.Error()) return false;
  QMSoundPeaksSink sink(source.GetSampleRate(), source.GetChannels(), peaks);
  std::vector<int> buffer(size_t(source.GetChannels()) * 8192);
  for (int64_t left = source.GetEndSample(); left > 0; left -= 8192) {
    int n = int(std::min<int64_t>(left, 8192));
    source.Get()->Read(buffer.data(), n);
    sink.Write(buffer.data(), n);
  }
  return true;
}

}  // namespace trackviewtest

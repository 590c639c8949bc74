// Readers of headerless sample data, one per stored sample type: the data begin where the
// file stands when the reader takes it over and run for the size given, or, for a size of
// 0xFFFFFF01 or more, as far as the file goes at each moment. The WAVE reader hands them
// its G.711 data, the AIFF and AU readers all theirs, and raw files come whole.
#pragma once

#include <type_traits>

#include "llib/media/sample_file_source.h"

class LRawFileDataSoundSourceBase : public LSampleFileSourceBase {
protected:
  LRawFileDataSoundSourceBase(LSharedReadFile& file, int sampleRate, unsigned char channels,
                              int maxSample, int bytesPerSample, uint32_t dataSize);
};

template <class T>
constexpr int LRawFileDataMaxSample =
    std::is_same_v<T, LSFULAW> || std::is_same_v<T, LSFALAW>   ? kLSoundMaxSampleG711
    : std::is_same_v<T, LSFF32> || std::is_same_v<T, LSFFRE32> ? kLSoundMaxSampleFloat
                                                               : kLSoundMaxSample16;

template <class T>
class LRawFileDataSoundSource : public LSampleFileConverter<T, LRawFileDataSoundSourceBase> {
public:
  // file: positioned at the first sample; its object is left closed.
  LRawFileDataSoundSource(LSharedReadFile& file, int sampleRate, unsigned char channels,
                          uint32_t dataSize)
      : LSampleFileConverter<T, LRawFileDataSoundSourceBase>(
            file, sampleRate, channels, LRawFileDataMaxSample<T>, static_cast<int>(sizeof(T)),
            dataSize) {}
};

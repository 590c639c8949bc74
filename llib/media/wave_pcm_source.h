// The readers of PCM and float data in WAVE files, one per stored sample type. They read
// every "data" chunk that follows the first one (the layout our writer uses beyond 4 GiB)
// as one stream, and follow a file that a writer is still filling: while the header holds
// the writer's placeholder size, or a following chunk has size 0, the end is unknown and
// grows with the file until the writer puts the final sizes in place.
#pragma once

#include <type_traits>

#include "llib/media/sample_file_source.h"

class LSRCPCMFileBase : public LSampleFileSourceBase {
public:
  // True while the end is unknown.
  bool IsStreaming() override { return !IsEndKnown(); }

protected:
  // file: positioned at the first sample byte, just after the first "data" chunk's header;
  // dataSize: that chunk's size field.
  LSRCPCMFileBase(LSharedReadFile& file, int sampleRate, unsigned char channels, int maxSample,
                  int bytesPerSample, uint32_t dataSize);

  // Reads the layout again from the header's size fields.
  void Refresh() override;

private:
  void Scan(uint32_t firstChunkSize);
};

template <class T>
constexpr int LSRCPCMFileMaxSample =
    std::is_same_v<T, LSFF32> ? kLSoundMaxSampleFloat : kLSoundMaxSample16;

template <class T>
class LSRCPCMFile : public LSampleFileConverter<T, LSRCPCMFileBase> {
public:
  LSRCPCMFile(LSharedReadFile& file, int sampleRate, unsigned char channels, uint32_t dataSize)
      : LSampleFileConverter<T, LSRCPCMFileBase>(file, sampleRate, channels,
                                                 LSRCPCMFileMaxSample<T>,
                                                 static_cast<int>(sizeof(T)), dataSize) {}
};

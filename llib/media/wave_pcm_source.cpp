#include "llib/media/wave_pcm_source.h"

#include <cstring>

#include "llib/media/wave_headers.h"

namespace {

// Beyond this the size of a lone chunk is no length.
constexpr uint32_t kUnfinishedSize = 0xFFFFFF00u;
// Hostile files could chain tiny "data" chunks without end.
constexpr size_t kMaxRegions = 1 << 16;

}  // namespace

LSRCPCMFileBase::LSRCPCMFileBase(LSharedReadFile& file, int sampleRate, unsigned char channels,
                                 int maxSample, int bytesPerSample, uint32_t dataSize)
    : LSampleFileSourceBase(file, sampleRate, channels, maxSample, bytesPerSample) {
  Scan(dataSize);
}

void LSRCPCMFileBase::Refresh() {
  uint8_t size[4];
  if (GetStartOffset() < 4 || File()._ReadAt(GetStartOffset() - 4, size, 4) != 4) return;
  Scan(uint32_t(size[0]) | uint32_t(size[1]) << 8 | uint32_t(size[2]) << 16 |
       uint32_t(size[3]) << 24);
}

void LSRCPCMFileBase::Scan(uint32_t firstChunkSize) {
  std::vector<LWavDataHeaderPosition> regions;
  int64_t start = GetStartOffset();
  // Our writer's placeholder: its first chunk holds at most kLWaveFirstChunkMaxBytes, then
  // it goes on in chunks whose size fields read 0 until it closes.
  bool placeholder = firstChunkSize == kLWavePlaceholderDataSize;
  int64_t first = placeholder ? kLWaveFirstChunkMaxBytes : int64_t(firstChunkSize);
  regions.push_back({start, 0, first});
  bool open = placeholder;
  // Further chunks follow without pad bytes.
  for (int64_t next = start + first; regions.size() < kMaxRegions;) {
    uint8_t header[8];
    if (File()._ReadAt(next, header, sizeof header) != sizeof header ||
        std::memcmp(header, "data", 4) != 0)
      break;
    uint32_t size = uint32_t(header[4]) | uint32_t(header[5]) << 8 | uint32_t(header[6]) << 16 |
                    uint32_t(header[7]) << 24;
    const LWavDataHeaderPosition& last = regions.back();
    int64_t dataOffset = last.dataOffset + last.size;
    if (size == 0) {
      regions.push_back({next + 8, dataOffset, kLWaveFurtherChunkMaxBytes});
      open = true;
      break;
    }
    regions.push_back({next + 8, dataOffset, size});
    open = false;
    next += 8 + int64_t(size);
  }
  // A single chunk of an unfinished size: written by a program that could not go back to
  // fill its header in, so its data run to the end of the file.
  if (regions.size() == 1 && !placeholder && firstChunkSize > kUnfinishedSize) {
    regions[0].size = kLSampleRegionUnlimited;
    open = true;
  }
  SetRegions(std::move(regions), open);
}

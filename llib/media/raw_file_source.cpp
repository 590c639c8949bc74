/*
 * Sets up a reader over headerless samples as a single region that starts where the file stands.
 */
#include "llib/media/raw_file_source.h"

namespace {

constexpr uint32_t kUnknownSizeFrom = 0xFFFFFF01u;

}  // namespace

LRawFileDataSoundSourceBase::LRawFileDataSoundSourceBase(LSharedReadFile& file, int sampleRate,
                                                         unsigned char channels, int maxSample,
                                                         int bytesPerSample, uint32_t dataSize)
    : LSampleFileSourceBase(file, sampleRate, channels, maxSample, bytesPerSample) {
  // Sizes this close to the 32-bit limit count as unknown, so the region gets no fixed end.
  bool unknown = dataSize >= kUnknownSizeFrom;
  SetRegions({{GetStartOffset(), 0, unknown ? kLSampleRegionUnlimited : int64_t(dataSize)}},
             unknown);
}

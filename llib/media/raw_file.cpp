/*
 * Opens a headerless sound file as the sample type its settings name. Codec 0 goes to the ADPCM
 * reader by path; the others share one opened file, which is handed to the reader template for
 * their type.
 */
#include "llib/media/raw_file.h"

#include "llib/media/raw_file_source.h"
#include "llib/media/vox_adpcm.h"

namespace {

constexpr uint64_t kSizeKnownBelow = uint64_t(1) << 32;
// Stands in for a size that does not fit 32 bits. The reader takes it as unknown and follows the
// file's length.
constexpr uint32_t kSizeFollowsFile = 0xFFFFFFFFu;

template <class T>
LSoundSource Open(LSharedReadFile& file, const LRawSettings& settings, uint32_t dataSize) {
  return LSoundSource(
      new LRawFileDataSoundSource<T>(file, settings.sampleRate, settings.channels, dataSize));
}

}  // namespace

LSoundSource LRawFile::OpenSourceADPCM(const char* path, int sampleRate, int) {
  return LSoundSource(new LSRCVOX(path, sampleRate));
}

LSoundSource LRawFile::OpenSource(const char* path, const LRawSettings& settings) {
  if (settings.codec == 0) return OpenSourceADPCM(path, settings.sampleRate, settings.channels);
  // Checked before the file is touched, so an unknown codec gives its own error even when the path
  // is bad too.
  if (settings.codec < 1 || settings.codec > 8) return LSoundSource(kLSoundErrorNoSource);
  LSharedReadFile file;
  if (!file.Open(path) || !file.IsRegularFile()) return LSoundSource(kLSoundErrorUnreadable);
  uint64_t size = file.GetFileSizeBytes64();
  uint32_t dataSize = size < kSizeKnownBelow ? static_cast<uint32_t>(size) : kSizeFollowsFile;
  switch (settings.codec) {
    case 1:
      return Open<LSFULAW>(file, settings, dataSize);
    case 2:
      return Open<LSFALAW>(file, settings, dataSize);
    case 3:
      return Open<LSF16>(file, settings, dataSize);
    case 4:
      return Open<LSFU8>(file, settings, dataSize);
    case 5:
      return Open<LSFS8>(file, settings, dataSize);
    case 6:
      return Open<LSFBE16>(file, settings, dataSize);
    case 7:
      return Open<LSFF32>(file, settings, dataSize);
    // The range check above leaves just codec 8 for this case.
    default:
      return Open<LSFFRE32>(file, settings, dataSize);
  }
}

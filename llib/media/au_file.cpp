/*
 * Checks an AU header and hands the open file, placed at its first sample, to the raw-data reader
 * for its encoding. The six header fields are 32 bits wide, the highest byte first.
 */
#include "llib/media/au_file.h"

#include <cstring>

#include "llib/media/raw_file_source.h"

namespace {

uint32_t BigEndian32(const uint8_t* b) {
  return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
}

template <class T>
LSoundSource Open(LSharedReadFile& file, uint32_t rate, uint32_t channels, uint32_t dataSize) {
  // A rate that does not fit an int is passed on as 0 rather than as a negative number.
  return LSoundSource(new LRawFileDataSoundSource<T>(file, int(rate > 0x7FFFFFFF ? 0 : rate),
                                                     static_cast<unsigned char>(channels & 0xFF), dataSize));
}

}  // namespace

LSoundSource LAuFile::OpenSource(const char* path) {
  LSharedReadFile file;
  file.Open(path);
  uint8_t header[24];
  // A failed open also ends here as a short read; IsOpen then tells an unreadable file from one
  // under 24 bytes.
  if (file.Read(header, 24) != 24)
    return LSoundSource(file.IsOpen() ? kLSoundErrorBadFormat : kLSoundErrorUnreadable);
  if (memcmp(header, ".snd", 4) != 0) return LSoundSource(kLSoundErrorBadFormat);
  uint32_t offset = BigEndian32(header + 4);
  uint32_t size = BigEndian32(header + 8);
  uint32_t encoding = BigEndian32(header + 12);
  uint32_t rate = BigEndian32(header + 16);
  uint32_t channels = BigEndian32(header + 20);
  // Tested before the seek, so the default case below can only be 27.
  if (encoding != 1 && encoding != 2 && encoding != 3 && encoding != 27)
    return LSoundSource(kLSoundErrorUnsupported);
  if (!file.Seek64(offset)) return LSoundSource(kLSoundErrorBadFormat);
  switch (encoding) {
    case 1:
      return Open<LSFULAW>(file, rate, channels, size);
    case 2:
      return Open<LSFS8>(file, rate, channels, size);
    case 3:
      return Open<LSFBE16>(file, rate, channels, size);
    default:
      return Open<LSFALAW>(file, rate, channels, size);
  }
}

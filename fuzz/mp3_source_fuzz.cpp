// The MP3 sound source on arbitrary files, given through memory files: damaged headers,
// side information, reservoirs, scalefactors and Huffman data must decode what can be
// decoded and skip the rest, never reading out of bounds, hanging or leaving the
// declared sample range. What opens (scanned or not, whole or as a stretch of the file)
// is read from its start, around its middle and end, and before its start.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "llib/media/mp3_source.h"

namespace {

// Across a few frames at each place: enough for the reservoir, quick enough.
constexpr int kPiece = 1700;

void ReadAround(LMP3Source& source) {
  std::vector<int> buffer(size_t(kPiece) * source.GetChannels());
  const int64_t end = source.GetEndSample();
  for (int64_t at : {int64_t(0), end / 2, end - 100, int64_t(-700), end + 9}) {
    source.Seek(at);
    for (int piece : {1, kPiece}) {
      source.Read(buffer.data(), piece);
      for (int i = 0; i < piece * source.GetChannels(); ++i)
        if (std::abs(buffer[size_t(i)]) > source.GetMaxSample()) abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("mp3", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    LMP3Source source(path, size % 2 == 0, true);  // scanned or not
    if (source.GetErrorCode() == 0) ReadAround(source);
    LMP3Source chunk(path, 7, int64_t(size) - 20);  // as in a WAVE file's data chunk
    if (chunk.GetErrorCode() == 0) ReadAround(chunk);
  }
  close(fd);
  return 0;
}

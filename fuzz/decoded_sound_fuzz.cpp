// The library-decoded sound reader on arbitrary files, given through memory files: blocks
// whose channel count or rate change on the way (joined MP3s, frame-sync garbage) must come
// out at the layout the source opened with, never reach the resampler unchecked.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "llib/media/qt_decode_sound_source.h"

namespace {

constexpr int kMostFrames = 20000;

void ReadAround(const LSoundSource& source) {
  std::vector<int> buffer(size_t(kMostFrames) * source.GetChannels());
  int64_t end = source.GetEndSample();
  for (int64_t at : {int64_t(0), end / 2, int64_t(-7), end - 3, end + 5}) {
    source.SeekSample(at);
    for (int piece : {1, 333, kMostFrames - 334}) source.Get()->Read(buffer.data(), piece);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("sound", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    LSoundSource source = LQTDecode::OpenSource(path);
    if (!source.Error()) ReadAround(source);
  }
  close(fd);
  return 0;
}

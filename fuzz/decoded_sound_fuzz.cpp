// The library-decoded sound reader on arbitrary files, given through memory files: blocks
// whose channel count or rate change on the way (joined MP3s, frame-sync garbage) must come
// out at the layout the source opened with, never reach the resampler unchecked.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz/read_sound_around.h"
#include "llib/media/qt_decode_sound_source.h"

namespace {

constexpr int kMostFrames = 20000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("sound", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    LSoundSource source = LQTDecode::OpenSource(path);
    ReadSoundAround(source, kMostFrames);
  }
  close(fd);
  return 0;
}

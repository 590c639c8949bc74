// The WAVE reader on arbitrary files, given through memory files: damaged headers, chunk
// sizes and format blocks must give an error source or a reader, never a read out of
// bounds, a hang or a leak. What opens is read at its start, around its end, before it
// and across it in pieces of several sizes, and its codec is named.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz/read_sound_around.h"
#include "llib/media/wave_codec_names.h"
#include "llib/media/wave_file.h"

namespace {

// Enough to cross the readers' 8192-frame pieces, little enough to stay quick.
constexpr int kMostFrames = 20000;

void ReadAround(const LSoundSource& source) {
  ReadSoundAround(source, kMostFrames);
  source.IsStreaming();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("wave", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    LSoundSource source = LWaveFile::OpenSource(path);
    if (!source.Error()) ReadAround(source);
    char name[260];
    LGetWaveFileCodecName(name, path);
  }
  close(fd);
  return 0;
}

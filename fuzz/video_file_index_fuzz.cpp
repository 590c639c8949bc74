// The video file index loader on arbitrary bytes: it loads or fails, and a loaded index
// never holds more entries than it has room for.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/video_file_index.h"
#include "llib/unix/process_interface_void.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("video-file-index", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    LProcessInterfaceVoid process;
    LVideoFileIndex index;
    if (index.LoadFromFile(process, path) == kLProcessCompleted && size_t(index.count) > index.GetCapacity())
      std::abort();
  }
  close(fd);
  return 0;
}

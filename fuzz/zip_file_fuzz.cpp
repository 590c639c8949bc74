// The check of a zip archive's directory before the unzip tool unpacks it, on arbitrary
// files given through memory files: directory offsets and counts that run past the file,
// names and link targets of any length must give a refusal or an answer, never a read out
// of bounds. The memory file stays open across the tool's start, so that an archive the
// check passes is also listed by the tool.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

#include "llib/unix/zip_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("zip", 0);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    LZipFile::IsSafeToExtract(path);
  }
  close(fd);
  return 0;
}

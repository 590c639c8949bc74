// The render cache's two index readers on arbitrary bytes. The first byte chooses: even,
// the rest is "cache.cmdt" for the cache manager's loader; odd, the rest is the index of
// a preview-cache entry (over a small data file) for the frame reader, read to its end.
// A refused index must leave the manager's tree as it was: empty here.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/cache_manager.h"
#include "engine/cache_video_reader.h"
#include "llib/unix/process_interface_void.h"

namespace {

// The bytes as a file that needs no folder; its path lives as long as the descriptor.
struct MemoryFile {
  MemoryFile(const uint8_t* data, size_t size) {
    fd = memfd_create("cache-index", MFD_CLOEXEC);
    if (fd >= 0 && write(fd, data, size) != static_cast<ssize_t>(size)) {
      close(fd);
      fd = -1;
    }
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
  }
  ~MemoryFile() {
    if (fd >= 0) close(fd);
  }
  int fd;
  char path[64];
};

size_t Entries(QMCacheManager& manager) {
  QMCacheFileTree all;
  for (int type = 0; type < 10; ++type) manager.GetCacheFiles(type, all);
  size_t n = 0;
  for (const auto& node : all) n += node.value->GetCount();
  return n;
}

void LoadIndex(const uint8_t* data, size_t size) {
  MemoryFile file(data, size);
  if (file.fd < 0) return;
  QMCacheManager manager("/nonexistent-cache-folder", file.path);
  LProcessInterfaceVoid process;
  if (!manager.LoadFromFile(process) && Entries(manager) != 0) __builtin_trap();
}

void ReadFrames(const uint8_t* data, size_t size) {
  static const uint8_t kData[4096] = {0xFF, 0xD8};
  MemoryFile index(data, size);
  MemoryFile frames(kData, sizeof kData);
  if (index.fd < 0 || frames.fd < 0) return;
  QMCacheFile entry;
  entry.indexFilePath = index.path;
  entry.dataFilePath = frames.path;
  QMCacheVideoReader reader;
  int width, height, horizontal, vertical;
  if (!reader.Init(entry, width, height, horizontal, vertical)) return;
  LSizedArray<unsigned char> bytes;
  int position;
  unsigned alpha;
  reader.Seek(int(size));
  for (int i = 0; i < 100000 && reader.ReadNextData(bytes, position, alpha); ++i) {
    if (bytes.GetSize() > sizeof kData || alpha == 0) __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1 << 20) return 0;
  if (data[0] % 2 == 0) {
    LoadIndex(data + 1, size - 1);
  } else {
    ReadFrames(data + 1, size - 1);
  }
  return 0;
}

// The readers of disc material on arbitrary bytes: the Blu-ray clip information file, the
// copy-protection test of VOB files and the VOB unit scan of authoring, given through memory
// files. Packs whose packet lengths run past their end, files of part packs and navigation
// records that do not match must give an error, never a read out of bounds.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "llib/disc/bd_clip_info.h"
#include "llib/disc/dvd_scrambling.h"
#include "llib/disc/dvd_vobu_scan.h"
#include "llib/unix/process_interface_void.h"

namespace {

template <class Use>
void WithFile(const uint8_t* data, size_t size, Use use) {
  int fd = memfd_create("disc", MFD_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    use(std::string(path));
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LBDClipInfo info;
  if (LBDReadClipInfo(std::vector<uint8_t>(data, data + size), info)) {
    info.HasVideo();
    info.Video();
  }
  WithFile(data, size, [](const std::string& path) { LDVDIsValid(path.c_str()); });
  // As many records as packs, each naming its own pack: a file of NAV packs only matches.
  // The bytes as they are (part packs) and padded to whole packs, each as two files.
  std::vector<uint8_t> packs(data, data + size);
  packs.resize((size + kLVOBPackSize - 1) / kLVOBPackSize * kLVOBPackSize);
  std::vector<NAVPackData> records(2 * packs.size() / kLVOBPackSize);
  for (size_t i = 0; i < records.size(); ++i) records[i].packNumber = int64_t(i);
  auto scan = [&](const std::string& path) {
    LProcessInterfaceVoid process;
    std::vector<LDVDVobu> vobus;
    std::string error;
    LDVDScanVobus(process, {path, path}, records.data(), records.size(), 3600, vobus, error);
  };
  WithFile(data, size, scan);
  WithFile(packs.data(), packs.size(), scan);
  return 0;
}

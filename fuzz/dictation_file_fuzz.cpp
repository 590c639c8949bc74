// The dictation readers on arbitrary files: the bytes as a segmented voice file, as a DCT
// dictation (whole, and behind a plain version-1 header whose length fits the file), and
// as DS2 data blocks behind a header block, decoded with stand-in codebooks. No read may
// leave the file or its buffers, no length may allocate beyond what the file holds, and
// nothing may be left in the temporary folder.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "llib/media/dct_sound_source.h"
#include "llib/media/ds2_decode.h"
#include "llib/media/ds2_tables.h"
#include "llib/media/moh_source.h"
#include "llib/unix/process_interface_void.h"

namespace {

void ReadSome(const LSoundSource& source) {
  std::vector<int> buffer(size_t(4096) * source.GetChannels());
  for (int i = 0; i < 3 && !source.IsEnd(); ++i) source.Get()->Read(buffer.data(), 4096);
}

template <class Open>
void WithFile(const std::vector<uint8_t>& bytes, Open open) {
  int fd = memfd_create("dictation", MFD_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    LSoundSource source = open(path);
    if (!source.Error()) ReadSome(source);
  }
  close(fd);
}

std::vector<double> Book(int rows, int spacing) {
  std::vector<double> book(size_t(rows * spacing));
  for (size_t i = 0; i < book.size(); ++i) book[i] = double(int(i % size_t(spacing)) - spacing / 2) / spacing;
  return book;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::vector<double> standard = Book(14, kLDS2StandardRow), type6 = Book(16, kLDS2Type6Row);
  LDS2SetCodebooksForTesting(standard.data(), type6.data());
  LProcessInterfaceVoid progress;
  std::vector<uint8_t> input(data, data + size);
  WithFile(input, [](const char* p) { return LMOHSource::OpenSource(p); });
  WithFile(input, [&](const char* p) { return LDCTSoundSource::Open(progress, p); });
  std::vector<uint8_t> dct = {1, 0};
  uint32_t length = uint32_t(18 + size);
  for (int i = 0; i < 4; ++i) dct.push_back(uint8_t(length >> (8 * i)));
  dct.resize(18, 0);
  dct.insert(dct.end(), input.begin(), input.end());
  WithFile(dct, [&](const char* p) { return LDCTSoundSource::Open(progress, p); });
  std::vector<uint8_t> ds2 = {1, 'd', 's', '2'};
  ds2.resize(512, 0);
  ds2.insert(ds2.end(), input.begin(), input.end());
  WithFile(ds2, [&](const char* p) { return LDS2OpenSource(progress, p); });
  return 0;
}

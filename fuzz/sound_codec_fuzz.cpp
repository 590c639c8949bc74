// The GSM and voice-file readers on arbitrary files, given through memory files: the same
// bytes as a raw GSM file, behind a WAVE GSM header as a data chunk, behind a voice-file
// header as its blocks, and the whole input as a WAVE and as a voice file of its own.
// Decoding hostile frames must stay defined (no overflow), and no read may leave the file
// or the buffers.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz/read_sound_around.h"
#include "llib/media/gsm_file.h"
#include "llib/media/sound_readers.h"
#include "llib/media/voc_file.h"
#include "llib/media/wave_file.h"

namespace {

constexpr int kMostFrames = 5000;

void Put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

template <class Open>
void WithFile(const std::vector<uint8_t>& bytes, Open open) {
  int fd = memfd_create("sound", MFD_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size())) {
    char path[64];
    snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    LSoundSource source = open(path);
    ReadSoundAround(source, kMostFrames);
  }
  close(fd);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool installed = (LInstallSoundReaders(), true);
  (void)installed;
  std::vector<uint8_t> input(data, data + size);
  WithFile(input, [](const char* p) { return LGSMFile::OpenSource(p); });
  WithFile(input, [](const char* p) { return LWaveFile::OpenSource(p); });
  std::vector<uint8_t> wave;
  for (char c : std::string("RIFF")) wave.push_back(uint8_t(c));
  Put(wave, uint32_t(40 + size), 4);
  for (char c : std::string("WAVEfmt ")) wave.push_back(uint8_t(c));
  Put(wave, 20, 4);
  for (uint32_t v : {49u, 1u}) Put(wave, v, 2);
  Put(wave, 8000, 4);
  Put(wave, 1625, 4);
  for (uint32_t v : {65u, 0u, 2u, 320u}) Put(wave, v, 2);
  for (char c : std::string("data")) wave.push_back(uint8_t(c));
  Put(wave, uint32_t(size), 4);
  wave.insert(wave.end(), input.begin(), input.end());
  WithFile(wave, [](const char* p) { return LWaveFile::OpenSource(p); });
  WithFile(input, [](const char* p) { return LVocFile::OpenSource(p); });
  const char header[] = "Creative Voice File\x1A\x1A\0\x0A\x01\x29\x11";
  std::vector<uint8_t> voc(header, header + 26);
  voc.insert(voc.end(), input.begin(), input.end());
  WithFile(voc, [](const char* p) { return LVocFile::OpenSource(p); });
  return 0;
}

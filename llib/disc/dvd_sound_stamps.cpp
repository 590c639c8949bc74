#include "llib/disc/dvd_sound_stamps.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

constexpr int kPack = 2048;

// An AC-3 frame's size in bytes from its header, at 48 kHz (a DVD's only rate); 0 for
// another rate or a size code of none.
int AC3FrameBytes(const uint8_t* header) {
  static constexpr int kKbps[19] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160,
                                    192, 224, 256, 320, 384, 448, 512, 576, 640};
  if (header[0] != 0x0B || header[1] != 0x77) return 0;
  const int rate = header[4] >> 6, code = header[4] & 0x3F;
  if (rate != 0 || code / 2 >= 19) return 0;
  return kKbps[code / 2] * 4;
}

// Whether the pack is an AC-3 pack with a stamp whose leading bytes end a frame that began
// within the header's length of the previous pack's end; then the stamp goes.
bool DropStamp(uint8_t* p) {
  if (p[0] != 0 || p[1] != 0 || p[2] != 1 || p[3] != 0xBA || (p[4] & 0xC0) != 0x40) return false;
  const int at = 14 + (p[13] & 7);
  if (at + 9 > kPack || p[at] != 0 || p[at + 1] != 0 || p[at + 2] != 1 || p[at + 3] != 0xBD) return false;
  // A stamp alone: the first pack of a stream carries its buffer size after it too.
  const int flags = p[at + 7], length = p[at + 8];
  if (flags != 0x80 || length < 5) return false;
  const int sub = at + 9 + length;
  if (sub + 4 > kPack || (p[sub] & 0xF8) != 0x80) return false;
  const int pointer = p[sub + 2] << 8 | p[sub + 3];
  const int first = sub + 4 + pointer - 1;
  if (pointer < 2 || first + kLDVDAC3HeaderBytes > kPack) return false;
  // The stream's rate is constant: the cut frame is as long as the first whole one.
  const int frame = AC3FrameBytes(p + first);
  const int before = frame - (pointer - 1);
  if (frame == 0 || before < 1 || before >= kLDVDAC3HeaderBytes) return false;
  p[at + 7] = 0x00;
  for (int i = 0; i < 5; ++i) p[at + 9 + i] = 0xFF;
  return true;
}

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

}  // namespace

LProcessResult LDVDDropCutSoundStamps(LProcessInterface& process, const std::vector<std::string>& paths,
                                      std::string& error) {
  for (const std::string& path : paths) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "r+b"));
    if (!file) {
      error = path;
      return kLProcessFailed;
    }
    uint8_t pack[kPack];
    for (long offset = 0;; offset += kPack) {
      if ((offset / kPack) % 4096 == 0 && process.IsToStop()) return kLProcessStopped;
      const size_t read = std::fread(pack, 1, kPack, file.get());
      if (read == 0 && std::feof(file.get())) break;
      if (read != kPack) {
        error = path;
        return kLProcessFailed;
      }
      if (!DropStamp(pack)) continue;
      if (std::fseek(file.get(), offset, SEEK_SET) != 0 || std::fwrite(pack, 1, kPack, file.get()) != kPack ||
          std::fseek(file.get(), offset + kPack, SEEK_SET) != 0) {
        error = path;
        return kLProcessFailed;
      }
    }
    if (std::fflush(file.get()) != 0) {
      error = path;
      return kLProcessFailed;
    }
  }
  return kLProcessCompleted;
}

#include "llib/disc/dvd_scrambling.h"

#include <cstddef>
#include <cstdint>

#include "llib/unix/open_file.h"

namespace {

constexpr size_t kPackSize = 2048;
constexpr int kPacksTested = 2000;

// The first packetised stream after an MPEG-2 pack header carries the scrambling control
// bits (0x30 of the byte after its length). Streams without that header byte (padding,
// private stream 2, the system header) and data that is no pack are never scrambled.
bool IsPackScrambled(const unsigned char* pack, size_t n) {
  if (n < 14 || pack[0] != 0 || pack[1] != 0 || pack[2] != 1 || pack[3] != 0xBA) return false;
  if ((pack[4] & 0xC0) != 0x40) return false;  // an MPEG-1 pack: no scrambling field
  size_t pes = 14 + (pack[13] & 7);
  if (pes + 7 > n || pack[pes] != 0 || pack[pes + 1] != 0 || pack[pes + 2] != 1) return false;
  unsigned char stream = pack[pes + 3];
  if (stream == 0xBB || stream == 0xBE || stream == 0xBF) return false;
  unsigned char flags = pack[pes + 6];
  return (flags & 0xC0) == 0x80 && (flags & 0x30) != 0;
}

}  // namespace

bool LDVDIsValid(const char* path) {
  LReadFile file;
  if (!path || !file.Open(path)) return false;
  unsigned char pack[kPackSize];
  for (int i = 0; i < kPacksTested; ++i) {
    size_t n = file.Read(pack, sizeof pack);
    if (IsPackScrambled(pack, n)) return false;
    if (n < sizeof pack) break;
  }
  return true;
}

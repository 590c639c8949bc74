/*
 * Walks the chunks of the head by their sizes until the wanted stream's MDPR turns up.
 */
#include "llib/media/real_media_header.h"

#include <cstring>

namespace {

uint32_t Big32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// Name, size, version, stream number, then six 32-bit fields before the duration.
constexpr size_t kStreamNumberAt = 10;
// 4 + 4 + 2 + 2 bytes and then 6 * 4 make 36.
constexpr size_t kDurationAt = 36;

}  // namespace

int64_t LRealMediaStreamDurationOffset(const uint8_t* head, size_t size, int stream) {
  if (!head || size < 8 || std::memcmp(head, ".RMF", 4) != 0) return -1;
  size_t at = 0;
  while (at + 8 <= size) {
    const uint8_t* chunk = head + at;
    const uint32_t length = Big32(chunk + 4);
    // A length of 0 would keep the walk in place for good. Comparing with size - at keeps the
    // whole chunk inside the buffer, so the fields below can be read.
    if (std::memcmp(chunk, "DATA", 4) == 0 || length < 8 || length > size - at) return -1;
    if (std::memcmp(chunk, "MDPR", 4) == 0 && length >= kDurationAt + 4 &&
        (int(chunk[kStreamNumberAt]) << 8 | chunk[kStreamNumberAt + 1]) == stream)
      return int64_t(at + kDurationAt);
    at += length;
  }
  return -1;
}

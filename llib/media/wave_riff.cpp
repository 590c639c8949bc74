/*
 * Finds a WAVE file's format fields and its sample data by moving one absolute offset from chunk
 * to chunk. ReadFormat sets that offset to 0, walks to the "fmt " body and leaves it after the
 * body's padding. FindData goes on from there, so it has to come second, and a "data" chunk placed
 * before "fmt " is not found. Every turn of the loops moves forward by at least the 8 header
 * bytes, and a short read ends them. LWaveResolveFormatTag needs only the filled block, not the
 * file.
 */
#include "llib/media/wave_riff.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kMinFormatChunk = 16;
constexpr uint32_t kMaxFormatChunk = 8192;
// Extensible: extra size, valid bits, channel mask, then the sub-format at byte 24.
constexpr uint16_t kExtensibleExtraSize = 22;
constexpr uint32_t kSubFormatAt = 24;

uint16_t LE16(const uint8_t* b) { return uint16_t(b[0] | b[1] << 8); }
uint32_t LE32(const uint8_t* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// A size of 5 gives 6, and 6 stays 6. The sum is made in 64 bits because 0xFFFFFFFF + 1 would wrap
// to 0 in 32.
int64_t Padded(uint32_t size) { return (int64_t(size) + 1) & ~int64_t(1); }

// The KSDATAFORMAT_SUBTYPE GUIDs share everything but their first 16 bits, which are the
// format tag they stand for.
constexpr uint8_t kSubtypeTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                      0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

}  // namespace

bool LWaveChunkReader::ReadChunkHeader(char (&id)[4], uint32_t& size) {
  uint8_t header[8];
  if (file_._ReadAt(offset_, header, sizeof header) != sizeof header) return false;
  std::memcpy(id, header, 4);
  size = LE32(header + 4);
  offset_ += 8;
  return true;
}

bool LWaveChunkReader::ReadFormat(LWaveFormatBlock& format) {
  offset_ = 0;
  for (;;) {
    uint8_t header[12];
    if (file_._ReadAt(offset_, header, sizeof header) != sizeof header) return false;
    if (std::memcmp(header, "RIFF", 4) == 0 && std::memcmp(header + 8, "WAVE", 4) == 0) break;
    // A leading block of any other id: its 8-byte header and padded body are passed over.
    int64_t body = Padded(LE32(header + 4));
    // Ends the walk on a size field of 4 or less; 5 pads to 6 and goes on.
    if (body <= 4) return false;
    offset_ += 8 + body;
  }
  offset_ += 12;
  char id[4];
  uint32_t size;
  for (;;) {
    if (!ReadChunkHeader(id, size)) return false;
    if (std::memcmp(id, "fmt ", 4) == 0) break;
    offset_ += Padded(size);
  }
  if (size < kMinFormatChunk || size > kMaxFormatChunk) return false;
  std::vector<uint8_t> body(size);
  if (file_._ReadAt(offset_, body.data(), size) != size) return false;
  offset_ += Padded(size);

  const uint8_t* b = body.data();
  format = LWaveFormatBlock();
  format.formatTag = LE16(b);
  format.channels = LE16(b + 2);
  format.sampleRate = LE32(b + 4);
  format.avgBytesPerSec = LE32(b + 8);
  format.blockAlign = LE16(b + 12);
  format.bitsPerSample = LE16(b + 14);
  format.extraSize = size >= 18 ? LE16(b + 16) : 0;
  // Both lengths must agree: the extra size claims at least 22 bytes and the chunk really holds 40
  // (24 + 16), so the copy stays inside body.
  if (format.formatTag == kLWaveTagExtensible && format.extraSize >= kExtensibleExtraSize &&
      size >= kSubFormatAt + 16) {
    format.hasSubFormat = true;
    std::memcpy(format.subFormat.data(), b + kSubFormatAt, 16);
  }
  return true;
}

bool LWaveChunkReader::FindData(uint32_t& size, int64_t& offset) {
  char id[4];
  for (;;) {
    if (!ReadChunkHeader(id, size)) return false;
    if (std::memcmp(id, "data", 4) == 0) break;
    offset_ += Padded(size);
  }
  // The offset stays at the body, so a second call would take sample bytes for a chunk header.
  offset = offset_;
  return true;
}

uint16_t LWaveResolveFormatTag(const LWaveFormatBlock& format) {
  if (!format.hasSubFormat ||
      std::memcmp(format.subFormat.data() + 2, kSubtypeTail, sizeof kSubtypeTail) != 0)
    return format.formatTag;
  // Bytes 03 00 at the start of the GUID give 0x0003, float.
  uint16_t tag = LE16(format.subFormat.data());
  switch (tag) {
    case kLWaveTagPCM:
    case kLWaveTagFloat:
    case kLWaveTagALaw:
    case kLWaveTagMuLaw:
    case kLWaveTagADPCM:
      return tag;
    default:
      return format.formatTag;
  }
}

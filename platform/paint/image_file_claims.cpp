/*
 * Judges what a PNG or TIFF file claims by reading lengths and tags through the byte source,
 * without decoding pixels. The PNG check walks from chunk to chunk; the TIFF check reads the first
 * directory and works out the bytes of one strip or tile. Both answer true for a file that is not
 * of their kind, so either can be asked about any file. They keep no state between calls.
 */
#include "platform/paint/image_file_claims.h"

#include <algorithm>
#include <cstring>

namespace platform::paint {

namespace {

uint64_t BigEndian(const uint8_t* p, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

uint64_t LittleEndian(const uint8_t* p, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | p[i];
  return value;
}

// The numbers of a TIFF file in its byte order, classic or BigTIFF.
class TiffReader {
public:
  explicit TiffReader(ImageByteSource& source) : source_(source) {}

  // False when the file is no TIFF.
  bool Begin(uint64_t& firstDirectory) {
    uint8_t head[16] = {};
    const size_t got = source_.GetBytesAt(0, head, sizeof head);
    if (got < 8) return false;
    if (memcmp(head, "II", 2) == 0)
      little_ = true;
    else if (memcmp(head, "MM", 2) != 0)
      return false;
    // The byte order has to be settled before this first number is read. 42 is classic TIFF, with
    // a 4-byte directory offset at byte 4; 43 is BigTIFF, with an 8-byte offset at byte 8, hence
    // the 16 bytes it needs.
    const uint64_t magic = Number(head + 2, 2);
    big_ = magic == 43;
    if (magic != 42 && !(big_ && got >= 16)) return false;
    firstDirectory = big_ ? Number(head + 8, 8) : Number(head + 4, 4);
    return true;
  }

  bool IsBig() const { return big_; }
  uint64_t Number(const uint8_t* p, int bytes) const {
    return little_ ? LittleEndian(p, bytes) : BigEndian(p, bytes);
  }
  bool Read(uint64_t at, uint8_t* into, size_t n) { return source_.GetBytesAt(at, into, n) == n; }

private:
  ImageByteSource& source_;
  bool little_ = false;
  bool big_ = false;
};

constexpr uint16_t kShort = 3, kLong = 4, kLong8 = 16;

int TypeBytes(uint16_t type) {
  // 0 stands for every other type and makes the caller skip the entry.
  return type == kShort ? 2 : type == kLong ? 4 : type == kLong8 ? 8 : 0;
}

}  // namespace

bool PngChunksFitTheFile(ImageByteSource& source) {
  static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  uint8_t header[8];
  if (source.GetBytesAt(0, header, 8) != 8 || memcmp(header, kSignature, 8) != 0) return true;
  const uint64_t size = source.GetSize();
  for (uint64_t at = 8; at + 12 <= size;) {
    if (source.GetBytesAt(at, header, 8) != 8) return false;
    const uint64_t length = BigEndian(header, 4);
    // The loop condition keeps size - at - 12 from wrapping. In a 100-byte file, a chunk at 33 may
    // claim at most 55 bytes.
    if (length > size - at - 12) return false;
    if (memcmp(header + 4, "IEND", 4) == 0) return true;
    at += 12 + length;
  }
  return false;
}

bool TiffPartsFitTheLimit(ImageByteSource& source, uint64_t limit) {
  TiffReader tiff(source);
  uint64_t directory;
  if (!tiff.Begin(directory)) return true;
  const int countBytes = tiff.IsBig() ? 8 : 2, entryBytes = tiff.IsBig() ? 20 : 12,
            valueBytes = tiff.IsBig() ? 8 : 4;
  uint8_t count[8];
  // A directory that cannot be read is the TIFF library's to refuse.
  if (!tiff.Read(directory, count, size_t(countBytes))) return true;
  // A BigTIFF count has 8 bytes, so without this cap the file could set the loop's length.
  const uint64_t entries = std::min<uint64_t>(tiff.Number(count, countBytes), 65535);
  // Defaults of the format; a tag given twice counts with its larger value.
  uint64_t width = 0, length = 0, samples = 1, bits = 1, rowsPerStrip = 0, tileWidth = 0,
           tileLength = 0;
  for (uint64_t i = 0; i < entries; ++i) {
    uint8_t entry[20];
    if (!tiff.Read(directory + uint64_t(countBytes) + i * uint64_t(entryBytes), entry,
                   size_t(entryBytes)))
      break;
    const uint64_t tag = tiff.Number(entry, 2), type = tiff.Number(entry + 2, 2);
    const uint64_t n = tiff.Number(entry + 4, tiff.IsBig() ? 8 : 4);
    const uint8_t* inline_ = entry + (tiff.IsBig() ? 12 : 8);
    const int size = TypeBytes(uint16_t(type));
    if (size == 0 || n == 0) continue;
    // The largest of its first values (bits per sample holds one per sample).
    uint64_t value = 0;
    uint8_t values[64];
    // Keeps the read within values: 32 shorts, 16 longs or 8 of the 8-byte numbers.
    const uint64_t taken = std::min<uint64_t>(n, sizeof values / uint64_t(size));
    const uint8_t* from = inline_;
    // Values too large for the entry's own field lie elsewhere, and the field holds their offset.
    // Three shorts take 6 bytes: outside in classic TIFF (3 > 4 / 2), inline in BigTIFF (3 <= 8 /
    // 2).
    if (n > uint64_t(valueBytes / size)) {
      if (!tiff.Read(tiff.Number(inline_, valueBytes), values, size_t(taken) * size_t(size)))
        continue;
      from = values;
    }
    for (uint64_t k = 0; k < taken; ++k)
      value = std::max(value, tiff.Number(from + k * uint64_t(size), size));
    value = std::min<uint64_t>(value, UINT32_MAX);  // the library's fields are 32 bits wide
    switch (tag) {
      case 256:
        width = std::max(width, value);
        break;
      case 257:
        length = std::max(length, value);
        break;
      case 258:
        bits = std::max(bits, value);
        break;
      case 277:
        samples = std::max(samples, value);
        break;
      case 278:
        rowsPerStrip = std::max(rowsPerStrip, value);
        break;
      case 322:
        tileWidth = std::max(tileWidth, value);
        break;
      case 323:
        tileLength = std::max(tileLength, value);
        break;
      default:
        break;
    }
  }
  // A missing or oversized strip height means one strip for the whole picture.
  const uint64_t rows = rowsPerStrip == 0 || rowsPerStrip > length ? length : rowsPerStrip;
  // Four factors of at most 32 bits each fit in 128 bits, so the product below cannot wrap round
  // to a small number.
  const unsigned __int128 pixels = tileWidth != 0 && tileLength != 0
                                       ? (unsigned __int128)tileWidth * tileLength
                                       : (unsigned __int128)width * rows;
  return pixels * samples * bits / 8 <= limit;
}

}  // namespace platform::paint

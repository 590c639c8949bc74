/*
 * Steps through a GIF's block structure without decoding any pixels. The signature and screen
 * descriptor come first, then an optional global colour table, then one block per introducer byte
 * until the trailer or the limit. Reader holds the file position and each call moves it past one
 * piece, so the calls have to follow the file's layout exactly.
 */
#include "llib/graphics/gif_image_count.h"

#include <cstdio>
#include <cstring>

namespace {

// Sequential reads that report a short read instead of going past the end.
class Reader {
public:
  explicit Reader(const char* path) : file_(std::fopen(path, "rb")) {}
  ~Reader() {
    if (file_) std::fclose(file_);
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  bool IsOpen() const { return file_ != nullptr; }
  bool Read(unsigned char* out, size_t count) { return std::fread(out, 1, count, file_) == count; }
  int Byte() {
    unsigned char b;
    return Read(&b, 1) ? b : -1;
  }
  bool Skip(long count) { return std::fseek(file_, count, SEEK_CUR) == 0 && !std::feof(file_); }
  // A chain of sub-blocks up to its empty block.
  bool SkipSubBlocks() {
    for (;;) {
      int size = Byte();
      if (size < 0) return false;
      if (size == 0) return true;
      unsigned char block[255];
      if (!Read(block, size_t(size))) return false;
    }
  }

private:
  std::FILE* file_;
};

// Bit 7 says that a table follows, and the low three bits n give 2^(n+1) entries of three bytes:
// 0x80 means 3 << 1 = 6 bytes, 0x87 means 3 << 8 = 768.
long ColourTableBytes(unsigned char packed) { return (packed & 0x80) ? 3L << ((packed & 7) + 1) : 0; }

}  // namespace

int LCountGifImages(const char* path, int limit) {
  Reader in(path);
  if (!in.IsOpen()) return -1;
  unsigned char header[13];
  if (!in.Read(header, sizeof header)) return -1;
  if (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0) return -1;
  if (!in.Skip(ColourTableBytes(header[10]))) return -1;
  int images = 0;
  for (;;) {
    // At the end of the file this is -1, which matches no introducer and so ends in the last
    // return; a missing trailer fails that way.
    int introducer = in.Byte();
    if (introducer == 0x3B) return images;
    if (introducer == 0x21) {
      if (in.Byte() < 0 || !in.SkipSubBlocks()) return -1;
    } else if (introducer == 0x2C) {
      unsigned char descriptor[9];
      if (!in.Read(descriptor, sizeof descriptor)) return -1;
      if (!in.Skip(ColourTableBytes(descriptor[8]))) return -1;
      if (in.Byte() < 0 || !in.SkipSubBlocks()) return -1;
      // Counted only after the whole data chain has been passed. With limit 0 the comparison never
      // holds, since images is at least 1 here.
      if (++images == limit) return images;
    } else {
      return -1;
    }
  }
}

/*
 * Reads the headers of an AVI file by walking its RIFF chunks, and works out pixel aspect ratios.
 * LGetAviFormat checks the file's signature, then hands the range after it to a Walker, which
 * descends into the header lists and fills the result as it meets the main header and the first
 * video stream header. Finding that stream header ends the walk with success. The aspect function
 * is independent of the file reading.
 */
#include "llib/media/avi_format_probe.h"

#include <cctype>
#include <cstring>

#include "llib/unix/open_file.h"

namespace {

uint32_t Le32(const uint8_t* b) { return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24; }

uint32_t UpperCase(uint32_t code) {
  uint32_t out = 0;
  // Each byte is masked to 0..255 before toupper, which is undefined for other negative values
  // than EOF.
  for (int i = 0; i < 4; ++i) out |= uint32_t(std::toupper(int((code >> (8 * i)) & 0xFF))) << (8 * i);
  return out;
}

// Walks the chunks of [start, end); nesting is bounded by the chunk sizes, so a
// damaged size only ends the walk early.
class Walker {
public:
  Walker(LSharedReadFile& file, LAviFormat& out) : file_(file), out_(out) {}

  // True means a video stream header was found. False covers damage, the movie data and a plain
  // end alike; main header fields read before that stay in out_.
  bool Walk(uint64_t start, uint64_t end, int depth) {
    uint64_t at = start;
    while (at + 8 <= end) {
      uint8_t head[12];
      // Seeks on each round, because the previous chunk may have been read partly or not at all.
      if (!file_.Seek64(int64_t(at)) || file_.Read(head, 8) != 8) return false;
      uint32_t id = Le32(head), size = Le32(head + 4);
      // Chunks are padded to an even length, so a size of 5 moves on by 6. The 64-bit sum keeps a
      // size near 2^32 from wrapping.
      uint64_t body = at + 8, next = body + size + (size & 1);
      if (body + size > end) return false;
      // A list nested deeper than this is stepped over like an unknown chunk, which bounds the
      // recursion.
      if (id == LAviFourCC("LIST") && size >= 4 && depth < 4) {
        if (file_.Read(head + 8, 4) != 4) return false;
        uint32_t type = Le32(head + 8);
        if (type == LAviFourCC("hdrl") || type == LAviFourCC("strl")) {
          // The list's type takes the first 4 bytes of its body. A false result does not stop this
          // level, so an audio stream's list is followed by the next one.
          if (Walk(body + 4, body + size, depth + 1)) return true;
        }
        // The headers come before the movie data; nothing after them is needed.
        if (type == LAviFourCC("movi")) return false;
      } else if (id == LAviFourCC("avih") && size >= 40) {
        uint8_t avih[40];
        if (file_.Read(avih, 40) != 40) return false;
        out_.microSecondsPerFrame = Le32(avih);
        out_.totalFrames = Le32(avih + 16);
        out_.width = Le32(avih + 32);
        out_.height = Le32(avih + 36);
      } else if (id == LAviFourCC("strh") && size >= 36) {
        uint8_t strh[36];
        if (file_.Read(strh, 36) != 36) return false;
        if (Le32(strh) == LAviFourCC("vids")) {
          out_.videoHandler = UpperCase(Le32(strh + 4));
          out_.scale = Le32(strh + 20);
          out_.rate = Le32(strh + 24);
          out_.length = Le32(strh + 32);
          return true;
        }
      }
      at = next;
    }
    return false;
  }

private:
  LSharedReadFile& file_;
  LAviFormat& out_;
};

}  // namespace

bool LGetAviFormat(LAviFormat& out, const char* path) {
  out = LAviFormat();
  LSharedReadFile file(path);
  uint8_t riff[12];
  if (!file.IsOpen() || file.Read(riff, 12) != 12 || Le32(riff) != LAviFourCC("RIFF") ||
      Le32(riff + 8) != LAviFourCC("AVI "))
    return false;
  uint64_t end = file.GetFileSizeBytes64();
  // The RIFF size leaves out its own 8-byte head. The smaller of it and the real file size bounds
  // the walk.
  uint64_t stated = 8 + uint64_t(Le32(riff + 4));
  if (stated < end) end = stated;
  Walker walker(file, out);
  if (walker.Walk(12, end, 0)) return true;
  out.videoHandler = kLAviNoVideo;
  return false;
}

LRational LAspectRatioToFFMPEGSampleAspectRatio(LAspectRatio aspect, int width, int height) {
  constexpr LRational kSquare = {1, 1};
  if (aspect.num == 0 || aspect.den == 0 || width <= 0 || height <= 0) return kSquare;
  if (aspect == LAspectRatio(width, height)) return kSquare;
  // For 16:9 at 720x576 this is 9216:6480, and the divisor 144 reduces it to 64:45. The products
  // are 64-bit, as they can exceed an int.
  int64_t num = int64_t(aspect.num) * height, den = int64_t(aspect.den) * width;
  int64_t divisor = GCD(num, den);
  if (divisor < 0) divisor = -divisor;
  if (divisor != 0) {
    num /= divisor;
    den /= divisor;
  }
  if (num <= 0 || den <= 0 || num > 255 || den > 255) return kSquare;
  return {int32_t(num), int32_t(den)};
}

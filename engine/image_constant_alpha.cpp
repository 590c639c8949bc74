/*
 * Tests the alpha byte of BGRA pixels and stops at the first block or pixel that differs. All
 * three functions rest on RowHasAlpha; the two for images call it row by row, so padding between
 * rows is never tested.
 */
#include "engine/image_constant_alpha.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Whole pixels as words, in blocks without an exit inside, so that the compiler walks
// them in vector registers: the compositor asks this of every opaque frame it copies.
bool RowHasAlpha(const unsigned char* row, unsigned pixels, unsigned char value) {
  constexpr unsigned kBlock = 64;
  // Built as bytes and copied into words, so the mask covers byte 3 in either byte order.
  const unsigned char maskBytes[4] = {0, 0, 0, 0xFF}, wantBytes[4] = {0, 0, 0, value};
  uint32_t mask, want;
  memcpy(&mask, maskBytes, 4);
  memcpy(&want, wantBytes, 4);
  const unsigned char* end = row + size_t(pixels) * 4;
  for (; end - row >= ptrdiff_t(kBlock) * 4; row += kBlock * 4) {
    uint32_t differs = 0;
    for (size_t at = 0; at < kBlock * 4; at += 4) {
      uint32_t pixel;
      memcpy(&pixel, row + at, 4);
      // Gathers differences instead of branching: alpha 254 against 255 leaves a 1 bit that later
      // pixels cannot clear.
      differs |= (pixel & mask) ^ want;
    }
    if (differs) return false;
  }
  // The pixels after the last whole block: for a width of 100, the last 36.
  for (; row < end; row += 4) {
    if (row[3] != value) return false;
  }
  return true;
}

}  // namespace

bool QMIsImageConstantAlphaValue(const LImageBuffer& image, unsigned char value) {
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return false;
  for (int32_t y = 0; y < image.GetHeight(); ++y) {
    if (!RowHasAlpha(image.GetPictureRow(y), unsigned(image.GetWidth()), value)) return false;
  }
  return true;
}

bool QMCopyIfConstantAlphaValue(LImageBuffer& destination, const LImageBuffer& source, unsigned char value) {
  if (!source.IsValid() || !destination.IsValid() || source.GetPixelFormat() != LPF_B8G8R8A8 ||
      destination.GetPixelFormat() != LPF_B8G8R8A8 || source.GetWidth() != destination.GetWidth() ||
      source.GetHeight() != destination.GetHeight())
    return false;
  const unsigned pixels = unsigned(source.GetWidth());
  for (int32_t y = 0; y < source.GetHeight(); ++y) {
    const unsigned char* row = source.GetPictureRow(y);
    // Tested before the copy, so a row that fails is not written, though those above it are.
    if (!RowHasAlpha(row, pixels, value)) return false;
    memcpy(destination.GetPictureRow(y), row, size_t(pixels) * 4);
  }
  return true;
}

int QMGetImageConstantAlphaValue(const unsigned char* data, unsigned int length) {
  if (!data) return -1;
  if (length < 4) return -1;
  const unsigned char first = data[3];
  // Bytes after the last whole pixel are ignored: 10 bytes count as two pixels. Row padding within
  // length is tested like pixels.
  return RowHasAlpha(data, length / 4, first) ? first : -1;
}

/*
 * Joins two pictures by copying rows, first the packed or luma rows and then, for LPF_YUV420P
 * alone, the U and V planes. Format, validity and size are checked before the first write, so a
 * refused call leaves the destination untouched. The vertical form runs one destination row
 * counter through both parts, while the horizontal form puts the right part's bytes straight
 * behind the left part's in each row. Luma and packed rows are addressed in picture order, so the
 * three images need not share a storage direction.
 */
#include "llib/graphics/image_stack.h"

#include <algorithm>
#include <cstring>

#include "llib/graphics/pixel_format.h"

namespace {

// Sizes and strides are not compared here; each caller checks the side it adds up and limits its
// own byte counts.
bool SameFormat(const LImageBuffer& a, const LImageBuffer& b, const LImageBuffer& c) {
  return a.IsValid() && b.IsValid() && c.IsValid() && a.GetPixelFormat() == b.GetPixelFormat() &&
         a.GetPixelFormat() == c.GetPixelFormat();
}

// Rows of a chroma plane, always stored top-down.
unsigned char* PlaneRow(unsigned char* plane, uint32_t stride, int32_t y) { return plane + uint64_t(y) * stride; }
const unsigned char* PlaneRow(const unsigned char* plane, uint32_t stride, int32_t y) {
  return plane + uint64_t(y) * stride;
}

}  // namespace

bool LImageBufferStackVertical(LImageBuffer& destination, const LImageBuffer& top, const LImageBuffer& bottom) {
  if (!SameFormat(destination, top, bottom)) return false;
  // Summed in 64 bits so that two huge heights cannot wrap round to a matching value. Widths are
  // not compared.
  if (int64_t(top.GetHeight()) + bottom.GetHeight() != destination.GetHeight()) return false;
  // Each row is copied with the shorter of the two strides, so a narrower destination
  // is never overrun.
  int32_t y = 0;
  // y is not reset between the parts: after a top of 50 rows, row 0 of the bottom part lands in
  // row 50.
  for (const LImageBuffer* part : {&top, &bottom}) {
    // Where the destination has the longer stride, the rest of each of its rows keeps its old
    // bytes.
    const size_t bytes = std::min(part->GetRowStride(), destination.GetRowStride());
    for (int32_t row = 0; row < part->GetHeight(); ++row, ++y)
      std::memcpy(destination.GetPictureRow(y), part->GetPictureRow(row), bytes);
  }
  if (destination.GetPixelFormat() != LPF_YUV420P) return true;
  const int32_t chromaRows = destination.GetFormat().GetChromaHeight();
  for (int plane = 0; plane < 2; ++plane) {
    // Like y above, this counter runs on from the top part into the bottom part. The limit
    // chromaRows drops any surplus row should the parts' chroma heights add up to more than the
    // destination's.
    int32_t at = 0;
    for (const LImageBuffer* part : {&top, &bottom}) {
      const unsigned char* from = plane ? part->GetFirstScanLineV() : part->GetFirstScanLineU();
      unsigned char* to = plane ? destination.GetFirstScanLineV() : destination.GetFirstScanLineU();
      const uint32_t fromStride = plane ? part->GetStrideV() : part->GetStrideU();
      const uint32_t toStride = plane ? destination.GetStrideV() : destination.GetStrideU();
      const size_t bytes = std::min<size_t>({size_t(part->GetWidth() / 2), fromStride, toStride});
      for (int32_t row = 0; row < part->GetFormat().GetChromaHeight() && at < chromaRows; ++row, ++at)
        std::memcpy(PlaneRow(to, toStride, at), PlaneRow(from, fromStride, row), bytes);
    }
  }
  return true;
}

bool LImageBufferStackHorizontal(LImageBuffer& destination, const LImageBuffer& left, const LImageBuffer& right) {
  if (!SameFormat(destination, left, right)) return false;
  if (int64_t(left.GetWidth()) + right.GetWidth() != destination.GetWidth()) return false;
  const bool planar = destination.GetPixelFormat() == LPF_YUV420P;
  // The pixels of each row, not whole strides: rows aligned to four bytes would not add
  // up to the destination's stride in the three-byte formats.
  const size_t leftBytes = size_t(left.GetFormat().GetRowBytes());
  const size_t rightBytes = size_t(right.GetFormat().GetRowBytes());
  // Two rows of three B8G8R8 pixels need 9 + 9 = 18 bytes, which fit a stride of 20. This must
  // come before the copies, which have no limit of their own.
  if (leftBytes + rightBytes > destination.GetRowStride()) return false;
  // Heights may differ; rows below the shortest image are left as they were.
  const int32_t rows = std::min({destination.GetHeight(), left.GetHeight(), right.GetHeight()});
  for (int32_t y = 0; y < rows; ++y) {
    unsigned char* to = destination.GetPictureRow(y);
    std::memcpy(to, left.GetPictureRow(y), leftBytes);
    std::memcpy(to + leftBytes, right.GetPictureRow(y), rightBytes);
  }
  if (!planar) return true;
  const size_t leftChroma = size_t(left.GetWidth() / 2), rightChroma = size_t(right.GetWidth() / 2);
  const int32_t chromaRows = std::min({destination.GetFormat().GetChromaHeight(), left.GetFormat().GetChromaHeight(),
                                       right.GetFormat().GetChromaHeight()});
  for (int plane = 0; plane < 2; ++plane) {
    const uint32_t toStride = plane ? destination.GetStrideV() : destination.GetStrideU();
    const uint32_t leftStride = plane ? left.GetStrideV() : left.GetStrideU();
    const uint32_t rightStride = plane ? right.GetStrideV() : right.GetStrideU();
    // The luma rows are already written at this point, so the result is true even when a chroma
    // plane has no room and is left out.
    if (leftChroma + rightChroma > toStride || leftChroma > leftStride || rightChroma > rightStride) return true;
    unsigned char* to = plane ? destination.GetFirstScanLineV() : destination.GetFirstScanLineU();
    const unsigned char* l = plane ? left.GetFirstScanLineV() : left.GetFirstScanLineU();
    const unsigned char* r = plane ? right.GetFirstScanLineV() : right.GetFirstScanLineU();
    for (int32_t y = 0; y < chromaRows; ++y) {
      std::memcpy(PlaneRow(to, toStride, y), PlaneRow(l, leftStride, y), leftChroma);
      // A chroma sample is one byte, so the right part starts leftChroma bytes in: at byte 8 for a
      // left picture 16 wide.
      std::memcpy(PlaneRow(to, toStride, y) + leftChroma, PlaneRow(r, rightStride, y), rightChroma);
    }
  }
  return true;
}

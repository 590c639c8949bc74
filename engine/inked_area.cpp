/*
 * Finds the bounds of the visible pixels in a picture and copies a box out of it. QMGetInkedArea
 * first narrows the rows from the top and bottom with RowInked, then looks for the left and right
 * edges in the remaining rows. Its box leaves out the right and bottom edges, as QMCropImage
 * expects.
 */
#include "engine/inked_area.h"

#include <cstdint>
#include <cstring>

#include "llib/graphics/image.h"

namespace {

bool Inked(const unsigned char* pixel) { return pixel[3] != 0; }

// Alpha of two pixels at once: most rows of a subtitle's picture are empty.
bool RowInked(const unsigned char* row, int width) {
  constexpr uint64_t kAlphas = 0xFF000000FF000000ull;
  int x = 0;
  for (; x + 2 <= width; x += 2) {
    uint64_t pair;
    std::memcpy(&pair, row + size_t(x) * 4, 8);
    if (pair & kAlphas) return true;
  }
  return x < width && Inked(row + size_t(x) * 4);
}

}  // namespace

LBoundingBox2T<int> QMGetInkedArea(const LImageBuffer& image) {
  if (!image.IsValid() || image.GetPixelFormat() != LPF_B8G8R8A8) return {};
  const int width = image.GetWidth(), height = image.GetHeight();
  int top = 0;
  while (top < height && !RowInked(image.GetPictureRow(top), width)) ++top;
  if (top == height) return {};
  // Needs no lower bound: row top is known to be inked, so the loop stops there at the latest.
  int bottom = height;
  while (!RowInked(image.GetPictureRow(bottom - 1), width)) --bottom;
  // Each row searches only outside the edges found so far. Pixels at x = 4 in one row and 1 and 6
  // in a later one give left 4, then 1, and right 5, then 7.
  int left = width, right = 0;
  for (int y = top; y < bottom; ++y) {
    const unsigned char* row = image.GetPictureRow(y);
    for (int x = 0; x < left; ++x)
      if (Inked(row + size_t(x) * 4)) {
        left = x;
        break;
      }
    for (int x = width - 1; x >= right; --x)
      if (Inked(row + size_t(x) * 4)) {
        right = x + 1;
        break;
      }
  }
  return {left, top, right, bottom};
}

LImageBuffer QMCropImage(const LImageBuffer& image, const LBoundingBox2T<int>& box) {
  LImageBuffer cropped;
  if (box.IsEmpty() || !image.IsValid()) return cropped;
  cropped.AllocateNewBuffer(LImageFormat(image.GetPixelFormat(), box.GetWidth(), box.GetHeight()));
  if (cropped.IsValid()) LImage::Copy(image, cropped, 0, 0, box.x1, box.y1, box.GetWidth(), box.GetHeight());
  return cropped;
}

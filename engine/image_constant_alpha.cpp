#include "engine/image_constant_alpha.h"

namespace {

bool RowHasAlpha(const unsigned char* row, unsigned pixels, unsigned char value) {
  for (unsigned i = 0; i < pixels; ++i) {
    if (row[4 * i + 3] != value) return false;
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

int QMGetImageConstantAlphaValue(const unsigned char* data, unsigned int length) {
  if (!data) return -1;
  if (length < 4) return -1;
  const unsigned char first = data[3];
  return RowHasAlpha(data, length / 4, first) ? first : -1;
}

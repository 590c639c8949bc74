/*
 * Smooths the odd rows of a video picture in place. LDeinterlaceSource passes each frame it reads
 * to DeinterlaceFrame, which checks size and format, makes the pixels writable and runs the plane
 * filter once for a packed format or three times for 4:2:0.
 */
#include "llib/media/deinterlace_source.h"

#include <algorithm>
#include <cstring>
#include <vector>

void deinterlace_bottom_field_inplace(uint8_t* plane, int stride, int width, int height) {
  if (!plane || width < 1 || height < 2) return;
  // Rows past the end fold onto the last one: with height 8, row 7 serves as its own y + 1 and y +
  // 2.
  auto row = [&](int y) { return plane + ptrdiff_t(std::min(y, height - 1)) * stride; };
  // The odd row above as it was before it was filtered; row 0 above row 1.
  std::vector<uint8_t> above(row(0), row(0) + width), original(static_cast<size_t>(width));
  for (int y = 1; y < height; y += 2) {
    uint8_t* c = row(y);
    // The rows below are still unfiltered as the loop moves down; only the odd row above has been
    // overwritten, so its saved copy is used.
    const uint8_t *a = above.data(), *b = row(y - 1), *d = row(y + 1), *e = row(y + 2);
    std::memcpy(original.data(), c, size_t(width));
    for (int x = 0; x < width; ++x) {
      const int sum = -a[x] + 4 * b[x] + 2 * c[x] + 4 * d[x] - e[x];
      // The weights add up to 8, so adding 4 before the shift rounds. Results run from -64 to 319
      // and must be clamped.
      c[x] = uint8_t(std::clamp((sum + 4) >> 3, 0, 255));
    }
    above.swap(original);
  }
}

void DeinterlaceFrame(LVideoFrame& frame) {
  LImageBuffer& image = frame.image;
  if (!image.IsValid() || image.GetWidth() % 4 != 0 || image.GetHeight() % 4 != 0) return;
  const int32_t pf = image.GetPixelFormat();
  const int w = image.GetWidth(), h = image.GetHeight();
  int bytesPerPixel = 0;
  switch (pf) {
    case LPF_B8G8R8A8:
      bytesPerPixel = 4;
      break;
    case LPF_B8G8R8:
      bytesPerPixel = 3;
      break;
    case LPF_YUYV422:
      bytesPerPixel = 2;
      break;
    case LPF_YUV420P:
    case LPF_YUVJ420P:
      bytesPerPixel = 1;
      break;
    default:
      return;
  }
  // Must come before any row pointer is taken, since it may move the pixels to another buffer.
  frame.MakeWritable();
  deinterlace_bottom_field_inplace(image.GetPictureRow(0), image.GetPictureStride(),
                                   w * bytesPerPixel, h);
  if (LPixelFormatIsPlanar420(pf)) {
    deinterlace_bottom_field_inplace(image.GetFirstScanLineU(), int(image.GetStrideU()), w / 2,
                                     h / 2);
    deinterlace_bottom_field_inplace(image.GetFirstScanLineV(), int(image.GetStrideV()), w / 2,
                                     h / 2);
  }
}

bool LDeinterlaceSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                   unsigned timeout) {
  if (!LVideoProcessSourceBase::ReadFrame(process, frame, timeout)) return false;
  DeinterlaceFrame(frame);
  return true;
}

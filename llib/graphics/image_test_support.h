// Helpers for the image tests: deterministic picture contents and the
// picture's bytes in picture order (rows top first, then the chroma planes),
// so two images compare whatever their strides and bottom-up flags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/pixel_classes.h"
#include "llib/unix/process_interface_void.h"

namespace qmtest {

inline std::vector<uint8_t> PictureBytes(const LImageBuffer& image) {
  std::vector<uint8_t> bytes;
  const LImageFormat& f = image.GetFormat();
  const bool planar = LPixelFormatIsPlanar420(f.pf);
  const size_t rowBytes = size_t(f.GetRowBytes());
  for (LImageScanlineConstIterator row(image); row; ++row) bytes.insert(bytes.end(), row.Get(), row.Get() + rowBytes);
  if (planar) {
    const size_t cw = size_t(f.GetChromaWidth());
    for (LImageScanlineConstIteratorU row(image); row; ++row) bytes.insert(bytes.end(), row.Get(), row.Get() + cw);
    for (LImageScanlineConstIteratorV row(image); row; ++row) bytes.insert(bytes.end(), row.Get(), row.Get() + cw);
  }
  return bytes;
}

// Writes the bytes back in the same order as PictureBytes reads them.
inline void SetPictureBytes(LImageBuffer& image, const std::vector<uint8_t>& bytes) {
  const LImageFormat& f = image.GetFormat();
  size_t at = 0;
  auto put = [&](uint8_t* row, size_t n) {
    for (size_t i = 0; i < n && at < bytes.size(); ++i) row[i] = bytes[at++];
  };
  for (LImageScanlineIterator row(image); row; ++row) put(row.Get(), size_t(f.GetRowBytes()));
  if (LPixelFormatIsPlanar420(f.pf)) {
    for (LImageScanlineIteratorU row(image); row; ++row) put(row.Get(), size_t(f.GetChromaWidth()));
    for (LImageScanlineIteratorV row(image); row; ++row) put(row.Get(), size_t(f.GetChromaWidth()));
  }
}

inline void FillPattern(LImageBuffer& image, uint32_t seed) {
  std::vector<uint8_t> bytes(PictureBytes(image).size());
  uint32_t x = seed * 2654435761u + 1;
  for (uint8_t& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = uint8_t(x);
  }
  SetPictureBytes(image, bytes);
}

// A BGRA picture whose every pixel tells where it came from (alpha 200).
inline LImageBuffer OriginPattern(int w, int h, bool bottomUp = false, int seed = 0) {
  LImageBuffer image(LImageFormat(LPF_B8G8R8A8, w, h, bottomUp));
  for (int y = 0; y < h; ++y) {
    auto* row = image.GetPictureRowAs<LPFB8G8R8A8>(y);
    for (int x = 0; x < w; ++x) {
      row[x].b = uint8_t(x * 7 + seed);
      row[x].g = uint8_t(y * 3 + x / 256);
      row[x].r = uint8_t(x + y + seed * 5);
      row[x].a = 200;
    }
  }
  return image;
}

inline LPFB8G8R8A8 BGRAAt(const LImageBuffer& image, int x, int y) {
  return image.GetPictureRowAs<LPFB8G8R8A8>(y)[x];
}

// The w x h areas of two BGRA pictures at the given corners hold the same pixels.
inline bool SameBGRAArea(const LImageBuffer& a, int ax, int ay, const LImageBuffer& b, int bx, int by, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      LPFB8G8R8A8 p = BGRAAt(a, ax + x, ay + y), q = BGRAAt(b, bx + x, by + y);
      if (p.b != q.b || p.g != q.g || p.r != q.r || p.a != q.a) return false;
    }
  return true;
}

// A process interface that asks to stop at once.
class StopAtOnce : public LProcessInterfaceVoid {
public:
  bool IsToStop() override { return true; }
};

}  // namespace qmtest

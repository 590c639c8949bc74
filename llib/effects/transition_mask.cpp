#include "llib/effects/transition_mask.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "llib/effects/transition_mask_picture.h"
#include "llib/graphics/image.h"
#include "llib/graphics/image_scanline_iterator.h"
#include "llib/graphics/pixel_classes.h"

namespace {

constexpr unsigned kMaskOpenWaitMs = 3000;

int SoftnessOf(int type) {
  if ((type >= 8 && type <= 11) || type == 16 || type == 17 || type == 20 || type == 21 || type == 22 ||
      type == 24 || type == 26 || type == 30)
    return 10;
  if (type == 23 || type == 25) return 5;
  return 0;
}

int ShippedPictureOf(int type) {
  switch (type) {
    case 24: return 363;
    case 26: return 362;
    case 28: return 361;
    default: return 0;
  }
}

// The mask in the frame's format and row order, converted from a picture of its size.
bool TakeMask(LImageBuffer& mask, const LImageFormat& format, const LImageBuffer& from, int sx, int sy) {
  mask.AllocateNewBuffer(LImageFormat(format.pf, format.width, format.height, format.bottomUp));
  if (!mask.IsValid()) return false;
  LImage::Copy(from, mask, 0, 0, sx, sy, format.width, format.height);
  return true;
}

}  // namespace

template <class Pixel>
void LVideoTransitionMaskProcess<Pixel>::Process(LImageBuffer& destination, const LImageBuffer& a,
                                                 const LImageBuffer& b, const LImageBuffer& mask, uint8_t low,
                                                 uint8_t high) {
  constexpr size_t kBytes = sizeof(Pixel);
  const int width = destination.GetWidth();
  const double band = double(high) - double(low);
  LImageScanlineIterator out(destination);
  LImageScanlineConstIterator ra(a), rb(b), rm(mask);
  for (; out && ra && rb && rm; ++out, ++ra, ++rb, ++rm) {
    uint8_t* o = out.Get();
    const uint8_t *pa = ra.Get(), *pb = rb.Get(), *pm = rm.Get();
    // Runs of pixels that show one side are copied whole; only the soft band is computed.
    for (int x = 0; x < width;) {
      const uint8_t m = pm[size_t(x) * kBytes + 2];
      if (m >= high || m <= low) {
        const bool fromA = m >= high;
        int end = x + 1;
        while (end < width) {
          const uint8_t n = pm[size_t(end) * kBytes + 2];
          if (fromA ? n < high : (n > low || n >= high)) break;
          ++end;
        }
        memcpy(o + size_t(x) * kBytes, (fromA ? pa : pb) + size_t(x) * kBytes, size_t(end - x) * kBytes);
        x = end;
        continue;
      }
      const double f = (double(m) - double(low)) / band, g = 1 - f;
      const size_t at = size_t(x) * kBytes;
      for (size_t i = 0; i < kBytes; ++i) o[at + i] = uint8_t(int(pa[at + i] * f + pb[at + i] * g + 0.5));
      ++x;
    }
  }
}

template class LVideoTransitionMaskProcess<LPFB8G8R8A8>;
template class LVideoTransitionMaskProcess<LPFB8G8R8>;

bool LApplyVideoTransitionMaskRGB(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                  const LImageBuffer& mask, uint8_t low, uint8_t high) {
  const LImageBuffer* all[] = {&destination, &a, &b, &mask};
  for (const LImageBuffer* image : all)
    if (!image->IsValid() || image->GetPixelFormat() != a.GetPixelFormat() || image->GetWidth() != a.GetWidth() ||
        image->GetHeight() != a.GetHeight())
      return false;
  switch (a.GetPixelFormat()) {
    case LPF_B8G8R8A8: LVideoTransitionMaskProcess<LPFB8G8R8A8>::Process(destination, a, b, mask, low, high); return true;
    case LPF_B8G8R8: LVideoTransitionMaskProcess<LPFB8G8R8>::Process(destination, a, b, mask, low, high); return true;
    default: return false;
  }
}

LVideoTransitionMask::LVideoTransitionMask(int type) : type_(type), softness_(type > 30 ? 0 : SoftnessOf(type)) {}

bool LVideoTransitionMask::IsPixelFormatSupported(int pixelFormat) const {
  return pixelFormat >= LPF_B8G8R8A8 && pixelFormat <= LPF_R8G8B8A8;
}

bool LVideoTransitionMask::Process(LImageBuffer& destination, const LImageBuffer& a, const LImageBuffer& b,
                                   double progress) {
  // The blend takes BGRA and BGR alone: no mask is made (or cached) for other formats.
  if (a.GetPixelFormat() != LPF_B8G8R8A8 && a.GetPixelFormat() != LPF_B8G8R8) return false;
  if (!mask_.IsValid() && !GenerateMask(a.GetFormat())) return false;
  int low = 0, high = 0;
  GetBand(progress, softness_, low, high);
  return LApplyVideoTransitionMaskRGB(destination, a, b, mask_, uint8_t(low), uint8_t(high));
}

void LVideoTransitionMask::GetBand(double progress, int softness, int& low, int& high) {
  const double p = progress >= 0 ? std::min(progress, 1.0) : 0.0;
  high = int(p * 255 + 0.5);
  low = std::max(0, high - softness - int(softness * p + 0.5));
}

bool LVideoTransitionMask::GetMaskFilePath(const LImageFormat& format, LFilePathBuffer& path) const {
  LFilePathBuffer folder;
  if (!LFile::GetUserDataFolderAppSubFolder("TransitionMasks", folder)) return false;
  char name[48];
  snprintf(name, sizeof name, "%d_%d_%d", type_, int(format.width), int(format.height));
  return LFile::MakeFilePath(path, folder, name, ".png");
}

bool LVideoTransitionMask::LoadShippedMask(const LImageFormat& format) {
  LImageBuffer shipped, square;
  if (!LImage::LoadResource(shipped, ShippedPictureOf(type_), LImage::kEncodingJPEG)) return false;
  const int w = format.width, h = format.height, l = std::max(w, h);
  LImageBuffer bgra(LImageFormat(LPF_B8G8R8A8, shipped.GetWidth(), shipped.GetHeight()));
  if (!bgra.IsValid()) return false;
  LImage::Copy(shipped, bgra, 0, 0, 0, 0, shipped.GetWidth(), shipped.GetHeight());
  LImage::Resize(bgra, square, l, l, true, LImage::kResizeBilinear);
  if (!square.IsValid()) return false;
  const int sx = w < l ? (l - w) / 2 : 0;
  const int sy = w < l ? 0 : h < l ? (l - h) / 2 : 0;
  return TakeMask(mask_, format, square, sx, sy);
}

bool LVideoTransitionMask::GenerateMask(const LImageFormat& format) {
  if (format.width < 1 || format.height < 1) return false;
  LFilePathBuffer path = "";
  const bool cached = GetMaskFilePath(format, path);
  if (cached) {
    LImageBuffer loaded;
    if (LImage::Load(loaded, path, kMaskOpenWaitMs) != 0 && loaded.IsValid() && loaded.GetWidth() == format.width &&
        loaded.GetHeight() == format.height)
      return TakeMask(mask_, format, loaded, 0, 0);
  }
  if (ShippedPictureOf(type_)) return LoadShippedMask(format);
  // The grey is opaque, so the painter's premultiplied BGRA holds it unchanged.
  LImageBuffer work(LImageFormat(LPF_B8G8R8A8, format.width, format.height, format.bottomUp));
  if (!work.IsValid() || !LDrawVideoTransitionMask(type_, work)) return false;
  drawn_ = true;
  if (!TakeMask(mask_, format, work, 0, 0)) return false;
  // A save that fails leaves the mask in use; the next renderer draws it again.
  if (cached) LImage::Save(mask_, path);
  return true;
}

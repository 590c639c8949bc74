/*
 * Saves an image through LImage::Save, converting the pixels first when their format calls for it.
 * The PNG and JPEG entry points prepare the pixels or the settings and then go through
 * LSaveSnapshot, so neither forces the file type: the path still decides it.
 */
#include "llib/media/save_snapshot.h"

#include "llib/graphics/image.h"
#include "llib/graphics/image_disable_transparency.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/unix/process_interface_void.h"

namespace {

constexpr unsigned kOpenWaitMs = 3000;

}  // namespace

bool LSaveSnapshot(const char* path, const LImageBuffer& image, const LImageEncodeSettings& settings) {
  if (!image.IsValid()) return false;
  // This range test depends on the order of the pixel format values; a format added between the
  // two ends would be saved without conversion.
  if (image.GetPixelFormat() >= LPF_B8G8R8A8 && image.GetPixelFormat() <= LPF_R8G8B8A8)
    return LImage::Save(image, path, settings, kOpenWaitMs);
  LImageBuffer packed(LImageFormat(LPF_B8G8R8, image.GetWidth(), image.GetHeight()));
  if (!packed.IsValid()) return false;
  LConvertPixelFormat(packed, image);
  return LImage::Save(packed, path, settings, kOpenWaitMs);
}

bool LSaveSnapshotAsPNG(const char* path, const LImageBuffer& image) {
  const LImageEncodeSettings settings;
  if (image.GetPixelFormat() != LPF_B8G8R8A8) return LSaveSnapshot(path, image, settings);
  // The source is const, so the result goes into a second image, made with the same row order.
  LImageBuffer opaque(LImageFormat(LPF_B8G8R8A8, image.GetWidth(), image.GetHeight(), image.IsBottomUp()));
  LProcessInterfaceVoid process;
  if (!opaque.IsValid() ||
      LImgProDisableTransparency().ProcessImage<LPFB8G8R8A8>(process, opaque, image) != kLProcessCompleted)
    return false;
  return LSaveSnapshot(path, opaque, settings);
}

bool LSaveSnapshotAsJPG(const char* path, const LImageBuffer& image, int quality) {
  LImageEncodeSettings settings;
  settings.jpeg.SetQuality(quality);
  return LSaveSnapshot(path, image, settings);
}

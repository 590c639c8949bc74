#include "llib/gui/view_image.h"

platform::ui::ViewImage LViewImageOf(const platform::paint::Picture& picture) {
  platform::ui::ViewImage image;
  if (picture.IsNull())
    return image;
  image.width = picture.GetWidth();
  image.height = picture.GetHeight();
  image.pixels.resize(size_t(image.width) * size_t(image.height));
  // Straight BGRA bytes are 0xAARRGGBB words on this little-endian machine.
  if (!picture.CopyToBGRA(reinterpret_cast<uint8_t*>(image.pixels.data()), image.width * 4))
    return {};
  return image;
}

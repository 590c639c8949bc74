// Private to platform/paint: the Qt image behind a picture.
#pragma once

#include <QImage>

#include "platform/paint/picture.h"

namespace platform::paint {

struct Picture::Data {
  QImage image;  // premultiplied ARGB32
};

Picture PictureFromQImage(const QImage& image);
inline const QImage* PictureImage(const Picture& picture) {
  return picture.IsNull() ? nullptr : &picture.GetData()->image;
}

}  // namespace platform::paint

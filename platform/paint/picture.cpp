#include "platform/paint/picture.h"

#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cstring>

#include "platform/paint/picture_qt.h"

namespace platform::paint {

namespace {

QImage Premultiplied(const QImage& image) {
  if (image.format() == QImage::Format_ARGB32_Premultiplied) return image;
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

Picture PictureFromQImage(const QImage& image) {
  if (image.isNull()) return Picture();
  auto data = std::make_shared<Picture::Data>();
  data->image = Premultiplied(image);
  // A picture owns its pixels, never a view of someone else's memory.
  if (data->image.constBits() == image.constBits()) data->image = data->image.copy();
  return Picture(std::move(data));
}

Picture Picture::FromFile(const char* path) {
  if (!path || !*path) return Picture();
  QImageReader reader(QString::fromUtf8(path));
  reader.setAutoTransform(true);
  return PictureFromQImage(reader.read());
}

Picture Picture::FromFileEntry(const char* path, int index) {
  if (!path || !*path || index < 0) return Picture();
  QImageReader reader(QString::fromUtf8(path));
  if (index > 0 && !reader.jumpToImage(index)) return Picture();
  return PictureFromQImage(reader.read());
}

Picture Picture::FromPixels(const uint8_t* bytes, int width, int height, int stride, PixelLayout layout,
                            bool bottomUp) {
  if (!bytes || width < 1 || height < 1) return Picture();
  QImage::Format format = QImage::Format_Invalid;
  int bytesPerPixel = 4;
  switch (layout) {
    case PixelLayout::kBGRA: format = QImage::Format_ARGB32; break;
    case PixelLayout::kBGRAOpaque: format = QImage::Format_RGB32; break;
    case PixelLayout::kBGRAPremultiplied: format = QImage::Format_ARGB32_Premultiplied; break;
    case PixelLayout::kRGBA: format = QImage::Format_RGBA8888; break;
    case PixelLayout::kRGBAPremultiplied: format = QImage::Format_RGBA8888_Premultiplied; break;
    case PixelLayout::kBGR: format = QImage::Format_BGR888; bytesPerPixel = 3; break;
    case PixelLayout::kB5G5R5X1: format = QImage::Format_RGB555; bytesPerPixel = 2; break;
  }
  if (stride < int64_t(width) * bytesPerPixel) return Picture();
  // Wrapped without a copy, then converted into the picture's own pixels.
  QImage view(bytes, width, height, stride, format);
  if (view.isNull()) return Picture();
  QImage converted = view.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (bottomUp) converted = converted.mirrored(false, true);
  if (converted.constBits() == view.constBits()) converted = view.copy();
  auto data = std::make_shared<Data>();
  data->image = converted;
  return Picture(std::move(data));
}

int Picture::GetWidth() const { return data_ ? data_->image.width() : 0; }
int Picture::GetHeight() const { return data_ ? data_->image.height() : 0; }

bool Picture::CopyToBGRA(uint8_t* out, int stride) const {
  if (!data_ || !out || stride < GetWidth() * 4) return false;
  QImage straight = data_->image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < straight.height(); ++y)
    memcpy(out + size_t(y) * stride, straight.constScanLine(y), size_t(straight.width()) * 4);
  return true;
}

Picture Picture::Scaled(int width, int height) const {
  if (!data_ || width < 1 || height < 1) return Picture();
  if (width == GetWidth() && height == GetHeight()) return *this;
  return PictureFromQImage(data_->image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

Picture Picture::MakeDisabled() const {
  if (!data_) return Picture();
  // Grey, lighter and half transparent, as switched-off controls look on the desktop.
  QImage image = data_->image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      int grey = qGray(row[x]);
      grey = 128 + grey / 2;
      row[x] = qRgba(grey, grey, grey, qAlpha(row[x]) / 2);
    }
  }
  return PictureFromQImage(image);
}

Picture Picture::MakeSelected() const {
  if (!data_) return Picture();
  // Darkened by a third, as a pressed button looks.
  QImage image = data_->image.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      row[x] = qRgba(qRed(row[x]) * 2 / 3, qGreen(row[x]) * 2 / 3, qBlue(row[x]) * 2 / 3, qAlpha(row[x]));
  }
  return PictureFromQImage(image);
}

std::vector<PictureFileEntry> ReadPictureFileEntries(const char* path) {
  std::vector<PictureFileEntry> entries;
  if (!path || !*path) return entries;
  QImageReader reader(QString::fromUtf8(path));
  if (!reader.canRead()) return entries;
  int count = std::max(1, reader.imageCount());
  for (int i = 0; i < count; ++i) {
    if (i > 0 && !reader.jumpToImage(i)) break;
    PictureFileEntry entry;
    entry.subType = reader.subType().toStdString();
    QSize size = reader.size();
    // Some readers (icon files) know the size only once the image is decoded.
    if (!size.isValid()) size = reader.read().size();
    entry.width = size.width();
    entry.height = size.height();
    entries.push_back(entry);
  }
  return entries;
}

bool SavePicturePNG(const Picture& picture, const char* path) {
  const QImage* image = PictureImage(picture);
  if (!image || !path) return false;
  QImageWriter writer(QString::fromUtf8(path), "png");
  return writer.write(*image);
}

}  // namespace platform::paint

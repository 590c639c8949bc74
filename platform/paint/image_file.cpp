/*
 * Decodes picture files into BGRA rows that the caller's target provides, and encodes rows of
 * pixels into a file for a sink. Decoding goes to the JPEG 2000 decoder or, by hint, the camera
 * raw one first, and otherwise to Qt through a device over the byte source. On the Qt path one
 * byte limit, which the target gives for the file's size, bounds both Qt's allocations and the
 * final picture. Encoding wraps the caller's rows in a QImage, builds the whole file in memory and
 * then passes it on in pieces.
 */
#include "platform/paint/image_file.h"

#include <QBuffer>
#include <QIODevice>
#include <QImage>
#include <QImageIOHandler>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "platform/paint/image_file_claims.h"
#include "platform/paint/image_file_jpeg2000.h"
#include "platform/paint/image_file_raw.h"

namespace platform::paint {

namespace {

// A read-only device over the byte source, positioned by Qt through seek.
class SourceDevice : public QIODevice {
public:
  explicit SourceDevice(ImageByteSource& source) : source_(source), size_(source.GetSize()) {}

  bool isSequential() const override { return false; }
  qint64 size() const override { return qint64(size_); }
  // The base class keeps a position of its own, so both are moved together. A position past the
  // end is accepted here; readData then gives 0 bytes.
  bool seek(qint64 position) override {
    if (position < 0) return false;
    position_ = uint64_t(position);
    return QIODevice::seek(position);
  }

protected:
  qint64 readData(char* data, qint64 count) override {
    if (count <= 0 || position_ >= size_) return 0;
    size_t got = source_.GetBytesAt(position_, data, size_t(count));
    position_ += got;
    return qint64(got);
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  ImageByteSource& source_;
  uint64_t size_;
  uint64_t position_ = 0;
};

const char* QtFormatName(ImageFileType type) {
  switch (type) {
    case ImageFileType::kBMP: return "bmp";
    case ImageFileType::kGIF: return "gif";
    case ImageFileType::kJPEG: return "jpeg";
    case ImageFileType::kPNG: return "png";
    case ImageFileType::kTIFF: return "tiff";
    case ImageFileType::kWebP: return "webp";
    default: return nullptr;
  }
}

// The library reports the orientation tag as the steps that undo it; the tag itself
// is what our callers apply.
int OrientationFromTransformation(QImageIOHandler::Transformations t) {
  switch (int(t)) {
    case QImageIOHandler::TransformationMirror: return 2;
    case QImageIOHandler::TransformationRotate180: return 3;
    case QImageIOHandler::TransformationFlip: return 4;
    case QImageIOHandler::TransformationFlipAndRotate90: return 5;
    case QImageIOHandler::TransformationRotate90: return 6;
    case QImageIOHandler::TransformationMirrorAndRotate90: return 7;
    case QImageIOHandler::TransformationRotate270: return 8;
    default: return 1;
  }
}

// The way out for pictures that Qt did not decode into the target's rows. The limit is tested
// again because the reader may not have known the size beforehand.
bool CopyRows(const QImage& image, ImageDecodeTarget& target, uint64_t limit) {
  if (!ImageFitsByteLimit(image.width(), image.height(), limit)) return false;
  QImage straight = image.format() == QImage::Format_ARGB32 || image.format() == QImage::Format_RGB32
                        ? image
                        : image.convertToFormat(QImage::Format_ARGB32);
  if (straight.isNull()) return false;
  size_t stride = 0;
  uint8_t* rows = target.PrepareBGRA(straight.width(), straight.height(), stride);
  if (!rows || stride < size_t(straight.width()) * 4) return false;
  const size_t rowBytes = size_t(straight.width()) * 4;
  // Copied row by row, since the target's stride may be wider than a row; the padding is left as
  // it was.
  for (int y = 0; y < straight.height(); ++y) memcpy(rows + size_t(y) * stride, straight.constScanLine(y), rowBytes);
  return true;
}

// Qt writes an opaque pixel's fourth byte as 0xFF only in its 32-bit formats.
bool DecodeWithQt(ImageByteSource& source, ImageFileType hint, ImageDecodeTarget& target,
                  ImageFileProperties& properties) {
  SourceDevice device(source);
  if (!device.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return false;
  QImageReader reader(&device, QtFormatName(hint));
  // The content outranks the hint: a PNG that arrives as kJPEG is still read as a PNG.
  reader.setDecideFormatFromContent(true);
  // Pixels stay as stored and the orientation is reported beside them; turning them here as well
  // would make callers turn the picture twice.
  reader.setAutoTransform(false);
  // The library's own pictures (before they become BGRA) stay within the same bound.
  const uint64_t limit = target.GetByteLimit(source.GetSize());
  // Qt counts this limit in whole megabytes and takes 0 as no limit, hence the rounding up: 256
  // MiB gives 256, one byte more gives 257, and a single byte gives 1.
  reader.setAllocationLimit(int(std::min<uint64_t>((limit + (1u << 20) - 1) >> 20, INT_MAX)));
  const QSize size = reader.size();
  if (size.isValid() && !ImageFitsByteLimit(size.width(), size.height(), limit)) return false;
  const QImage::Format format = reader.imageFormat();
  properties.orientation = OrientationFromTransformation(reader.transformation());
  QImage image;
  uint8_t* direct = nullptr;
  if (size.isValid() && size.width() > 0 && size.height() > 0 &&
      (format == QImage::Format_ARGB32 || format == QImage::Format_RGB32)) {
    // Decoded straight into the caller's rows when the plugin keeps the image it is given.
    size_t stride = 0;
    direct = target.PrepareBGRA(size.width(), size.height(), stride);
    if (!direct || stride > size_t(INT32_MAX)) return false;
    // This image only borrows the target's memory, so the rows must stay valid until the read is
    // over.
    image = QImage(direct, size.width(), size.height(), qsizetype(stride), format);
  }
  if (!reader.read(&image) || image.isNull()) return false;
  properties.width = image.width();
  properties.height = image.height();
  properties.bitsPerPixel = image.bitPlaneCount();
  // An unchanged address shows that the plugin wrote into the target's rows. Otherwise it made an
  // image of its own, and CopyRows asks the target for rows a second time. constBits is used
  // because bits could detach the image and change the address.
  if (direct && image.constBits() == direct) return true;
  return CopyRows(image, target, limit);
}

class SinkBuffer {
public:
  static bool Put(ImageByteSink& sink, const char* bytes, size_t count) {
    // In pieces, so a sink that reports progress or fails midway hears of it early.
    constexpr size_t kPiece = 1 << 20;
    // 2.5 MiB goes out as pieces of 1, 1 and 0.5 MiB. The first refusal ends the loop, and a count
    // of 0 succeeds without calling the sink.
    for (size_t at = 0; at < count; at += kPiece) {
      if (!sink.PutBytes(bytes + at, std::min(kPiece, count - at))) return false;
    }
    return true;
  }
};

}  // namespace

// Files up to 2 MiB get the flat 256 MiB; above that each file byte allows 128 bytes, so 3 MiB
// gets 384 MiB. The min keeps the product from overflowing for huge sizes.
uint64_t ImageDecodeByteLimit(uint64_t fileBytes) {
  constexpr uint64_t kAnyFile = uint64_t(256) << 20;
  constexpr uint64_t kBytesPerFileByte = 32 * 4;
  return fileBytes > kAnyFile / kBytesPerFileByte
             ? std::min(fileBytes, UINT64_MAX / kBytesPerFileByte) * kBytesPerFileByte
             : kAnyFile;
}

bool ImageFitsByteLimit(int64_t width, int64_t height, uint64_t limit) {
  // Dividing the limit avoids a product that could overflow. With 256 MiB and a height of 8192 the
  // widest picture is 8192, at four bytes a pixel; 8193 is refused.
  return width > 0 && height > 0 && uint64_t(width) <= limit / 4 / uint64_t(height);
}

bool DecodeImageFile(ImageByteSource& source, ImageFileType hint, ImageDecodeTarget& target,
                     ImageFileProperties& properties) {
  properties = ImageFileProperties();
  if (source.GetSize() == 0) return false;
  if (IsJpeg2000File(source)) return DecodeJpeg2000(source, target, properties);
  // A raw name on a file the developer does not know: perhaps a plain picture.
  if (hint == ImageFileType::kCameraRaw && DecodeCameraRaw(source, target, properties)) return true;
  // A raw decoder that gave up may have filled in some properties, so Qt's attempt starts from
  // fresh ones.
  properties = ImageFileProperties();
  if (!PngChunksFitTheFile(source) ||
      !TiffPartsFitTheLimit(source, target.GetByteLimit(source.GetSize())))
    return false;
  return DecodeWithQt(source, hint, target, properties);
}

bool EncodeImageFile(const uint8_t* pixels, int width, int height, size_t stride, PixelLayout layout, bool bottomUp,
                     ImageFileType type, int quality, ImageByteSink& sink) {
  if (!pixels || width < 1 || height < 1 || stride > size_t(INT32_MAX)) return false;
  QImage::Format format;
  int bytesPerPixel = 4;
  switch (layout) {
    case PixelLayout::kBGRA: format = QImage::Format_ARGB32; break;
    case PixelLayout::kBGRAOpaque: format = QImage::Format_RGB32; break;
    case PixelLayout::kBGR: format = QImage::Format_BGR888; bytesPerPixel = 3; break;
    case PixelLayout::kB5G5R5X1: format = QImage::Format_RGB555; bytesPerPixel = 2; break;
    default: return false;
  }
  // Rows may be padded but not short: a kBGR picture 3 pixels wide needs at least 9 bytes a row.
  if (stride < size_t(width) * size_t(bytesPerPixel)) return false;
  // No pixels are copied here; the view reads the caller's rows, which must stay valid until the
  // encoding ends.
  QImage view(pixels, width, height, qsizetype(stride), format);
  if (view.isNull()) return false;
  QImage image = bottomUp ? view.mirrored(false, true) : view;
  // The opaque 32-bit format promises 0xFF in the fourth byte, which the caller's rows
  // need not hold.
  if (format == QImage::Format_RGB32)
    image = image.convertToFormat(QImage::Format_ARGB32).convertToFormat(QImage::Format_RGB32);

  if (type == ImageFileType::kJPEG2000) {
    const bool alpha = layout == PixelLayout::kBGRA;
    // Only kBGRA carries alpha into the file; the 16-bit and 24-bit layouts are widened to four
    // bytes a pixel for the encoder.
    QImage straight = image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    std::vector<uint8_t> bytes;
    if (!EncodeJpeg2000(straight.constBits(), width, height, size_t(straight.bytesPerLine()), alpha, quality, bytes))
      return false;
    return SinkBuffer::Put(sink, reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  const char* name = nullptr;
  switch (type) {
    case ImageFileType::kPNG: name = "png"; break;
    case ImageFileType::kJPEG: name = "jpeg"; break;
    case ImageFileType::kTIFF: name = "tiff"; break;
    default: return false;
  }
  // The file is finished in memory first, so a writer that fails leaves the sink untouched.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return false;
  QImageWriter writer(&buffer, name);
  if (type == ImageFileType::kJPEG) {
    // A negative quality leaves the choice to Qt's default.
    if (quality >= 0) writer.setQuality(quality);
    image = image.convertToFormat(QImage::Format_RGB32);
  }
  if (type == ImageFileType::kTIFF) writer.setCompression(1);  // LZW
  if (!writer.write(image)) return false;
  buffer.close();
  return SinkBuffer::Put(sink, bytes.constData(), size_t(bytes.size()));
}

}  // namespace platform::paint

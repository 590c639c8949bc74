// Image files through the platform image library: the first image of a PNG, JPEG, GIF,
// TIFF, WebP, BMP or JPEG 2000 file, or a camera raw file, is decoded from bytes read at any offset into
// straight-alpha BGRA rows, with the file's orientation tag reported (not applied), and
// pixel rows are encoded as PNG, JPEG, TIFF or JPEG 2000 into a byte sink.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/paint/picture.h"

namespace platform::paint {

// A hint only: the bytes themselves decide the decoder when they say otherwise. Camera
// raw files are mostly TIFF files too: only this hint has them developed.
enum class ImageFileType { kAny, kBMP, kGIF, kJPEG, kJPEG2000, kPNG, kTIFF, kWebP, kCameraRaw };

// Where a decoder reads a file's bytes from, in any order.
class ImageByteSource {
public:
  virtual ~ImageByteSource() = default;
  virtual uint64_t GetSize() = 0;
  // Up to count bytes from position on; fewer at the end, 0 beyond it or on failure.
  virtual size_t GetBytesAt(uint64_t position, void* destination, size_t count) = 0;
};

// Where an encoder writes a file's bytes, in order.
class ImageByteSink {
public:
  virtual ~ImageByteSink() = default;
  virtual bool PutBytes(const void* bytes, size_t count) = 0;
};

// The most bytes of BGRA rows a file of fileBytes may have decoded: Qt's own default
// (256 MiB) for any file, and more only for a file large enough to carry that many
// pixels (32 pixels a byte; no photograph comes near), so that a small file claiming a
// huge picture is refused before its memory is taken.
uint64_t ImageDecodeByteLimit(uint64_t fileBytes);
// True when width x height BGRA pixels take at most limit bytes.
bool ImageFitsByteLimit(int64_t width, int64_t height, uint64_t limit);

// Memory for the decoded rows, asked for once the size is known.
class ImageDecodeTarget {
public:
  virtual ~ImageDecodeTarget() = default;
  // height rows of width BGRA pixels, stride bytes apart (at least width x 4), top row
  // first; null to refuse.
  virtual uint8_t* PrepareBGRA(int width, int height, size_t& stride) = 0;
  // The most bytes of rows (width x height x 4) the target takes for a file of
  // fileBytes; a decoder refuses a larger picture before it decodes. A caller that
  // expects more asks for it here.
  virtual uint64_t GetByteLimit(uint64_t fileBytes) { return ImageDecodeByteLimit(fileBytes); }
};

struct ImageFileProperties {
  int width = 0;
  int height = 0;
  // Of the image as the library decoded it, before it became BGRA.
  int bitsPerPixel = 0;
  // The EXIF orientation 1 to 8 (1 when the file has none).
  int orientation = 1;
};

// False when the bytes hold no image that can be decoded, the picture is larger than
// the target's byte limit, or the target refused; the target's rows then hold whatever
// was decoded.
bool DecodeImageFile(ImageByteSource& source, ImageFileType hint, ImageDecodeTarget& target,
                     ImageFileProperties& properties);

// Rows stride bytes apart, the first in memory the top of the picture unless bottomUp.
// Layouts kBGRA, kBGRAOpaque, kBGR and kB5G5R5X1; types kPNG, kJPEG, kTIFF and kJPEG2000.
// quality: -1 for the encoder's default, else 0 to 100 (100 is lossless for JPEG 2000).
bool EncodeImageFile(const uint8_t* pixels, int width, int height, size_t stride, PixelLayout layout, bool bottomUp,
                     ImageFileType type, int quality, ImageByteSink& sink);

}  // namespace platform::paint

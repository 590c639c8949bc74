// Picture: an immutable picture in memory that the drawing stand-in draws (the part a
// picture file, an icon or a finished bitmap becomes). Copies share the pixels; a picture
// never changes once made, so copies may travel between threads. An empty picture is null.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform::paint {

// How the bytes of a pixel row lie in memory.
enum class PixelLayout {
  kBGRA,               // straight alpha
  kBGRAOpaque,         // the fourth byte is ignored
  kBGRAPremultiplied,
  kRGBA,
  kRGBAPremultiplied,
  kBGR,                // three bytes
  kB5G5R5X1,           // 16-bit little-endian words, blue in the low bits
};

// One image of a picture file: its size and, for icon files, the entry's four-letter type.
struct PictureFileEntry {
  int width = 0;
  int height = 0;
  std::string subType;
};

class Picture {
public:
  struct Data;

  Picture() = default;

  // Null when the file is missing or cannot be decoded.
  static Picture FromFile(const char* path);
  // The entry of that index of a file with several images (icon files).
  static Picture FromFileEntry(const char* path, int index);
  // A copy of the pixels; rows stride bytes apart, the first in memory the top of the
  // picture unless bottomUp.
  static Picture FromPixels(const uint8_t* data, int width, int height, int stride, PixelLayout layout,
                            bool bottomUp = false);

  bool IsNull() const { return !data_; }
  int GetWidth() const;
  int GetHeight() const;
  // Writes the picture as straight-alpha BGRA rows of the picture's size.
  bool CopyToBGRA(uint8_t* out, int stride) const;
  // The picture scaled smoothly to the size.
  Picture Scaled(int width, int height) const;
  // The look of a picture on a control that is switched off, and on a pressed one.
  Picture MakeDisabled() const;
  Picture MakeSelected() const;

  const Data* GetData() const { return data_.get(); }
  explicit Picture(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

private:
  std::shared_ptr<const Data> data_;
};

// The images a picture file holds, in file order; empty when it cannot be read.
std::vector<PictureFileEntry> ReadPictureFileEntries(const char* path);
// Writes the picture as a PNG file.
bool SavePicturePNG(const Picture& picture, const char* path);

}  // namespace platform::paint

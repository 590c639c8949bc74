// Still-image files of arbitrary bytes through the platform's image-file stand-in: Qt's
// plugins (PNG, JPEG, GIF, TIFF, WebP, BMP) by their content, OpenJPEG for JPEG 2000 and,
// for what looks like TIFF, LibRaw as for a camera raw file. A decode must fail cleanly or
// give rows within the target, whatever sizes the file claims. The target takes less than
// the program would, so that large claims are refused quickly.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/paint/image_file.h"

namespace {

class MemorySource : public platform::paint::ImageByteSource {
public:
  MemorySource(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint64_t GetSize() override { return size_; }
  size_t GetBytesAt(uint64_t position, void* destination, size_t count) override {
    if (position >= size_) return 0;
    size_t n = count < size_ - size_t(position) ? count : size_ - size_t(position);
    memcpy(destination, data_ + position, n);
    return n;
  }

private:
  const uint8_t* data_;
  size_t size_;
};

class RowsTarget : public platform::paint::ImageDecodeTarget {
public:
  uint8_t* PrepareBGRA(int width, int height, size_t& stride) override {
    if (!platform::paint::ImageFitsByteLimit(width, height, kLimit)) __builtin_trap();
    width_ = width;
    height_ = height;
    stride = size_t(width) * 4 + 16;
    rows_.assign(stride * size_t(height), 0);
    return rows_.data();
  }
  uint64_t GetByteLimit(uint64_t) override { return kLimit; }

  // The rows a successful decode reports are the rows it was given.
  void Check(const platform::paint::ImageFileProperties& properties) const {
    if (properties.width != width_ || properties.height != height_) __builtin_trap();
    if (properties.orientation < 1 || properties.orientation > 8) __builtin_trap();
  }

private:
  static constexpr uint64_t kLimit = uint64_t(4) << 20;
  std::vector<uint8_t> rows_;
  int width_ = 0, height_ = 0;
};

void Decode(const uint8_t* data, size_t size, platform::paint::ImageFileType hint) {
  MemorySource source(data, size);
  RowsTarget target;
  platform::paint::ImageFileProperties properties;
  if (platform::paint::DecodeImageFile(source, hint, target, properties)) target.Check(properties);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1 << 20)) return 0;
  Decode(data, size, platform::paint::ImageFileType::kAny);
  const bool tiff = size >= 4 && (memcmp(data, "II*\0", 4) == 0 || memcmp(data, "MM\0*", 4) == 0);
  if (tiff) Decode(data, size, platform::paint::ImageFileType::kCameraRaw);
  return 0;
}

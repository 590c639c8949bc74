#include "platform/paint/image_file_raw.h"

#include <libraw/libraw.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::paint {

namespace {

// Raw files are read whole: the developer walks them back and forth in ways a byte source
// would not serve faster, and holds far more than the file while it works.
constexpr uint64_t kMaxRawFileBytes = uint64_t(1) << 30;

struct ImageDeleter {
  void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};

}  // namespace

bool DecodeCameraRaw(ImageByteSource& source, ImageDecodeTarget& target, ImageFileProperties& properties) {
  const uint64_t size = source.GetSize();
  if (size == 0 || size > kMaxRawFileBytes) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  for (size_t at = 0; at < bytes.size();) {
    size_t got = source.GetBytesAt(at, bytes.data() + at, bytes.size() - at);
    if (got == 0) return false;
    at += got;
  }
  auto raw = std::make_unique<LibRaw>(LIBRAW_OPIONS_NO_MEMERR_CALLBACK | LIBRAW_OPIONS_NO_DATAERR_CALLBACK);
  raw->imgdata.params.use_camera_wb = 1;
  raw->imgdata.params.output_bps = 16;
  // The sizes the file claims are judged before the developer takes memory for them.
  const uint64_t limit = target.GetByteLimit(size);
  raw->imgdata.params.max_raw_memory_mb =
      unsigned(std::clamp<uint64_t>(2 * limit >> 20, 1, LIBRAW_MAX_ALLOC_MB_DEFAULT));
  if (raw->open_buffer(bytes.data(), bytes.size()) != LIBRAW_SUCCESS) return false;
  const libraw_image_sizes_t& sizes = raw->imgdata.sizes;
  if (!ImageFitsByteLimit(sizes.width, sizes.height, limit) ||
      !ImageFitsByteLimit(sizes.raw_width, sizes.raw_height, limit))
    return false;
  if (raw->unpack() != LIBRAW_SUCCESS || raw->dcraw_process() != LIBRAW_SUCCESS) return false;
  int error = 0;
  std::unique_ptr<libraw_processed_image_t, ImageDeleter> image(raw->dcraw_make_mem_image(&error));
  if (!image || error != LIBRAW_SUCCESS || image->type != LIBRAW_IMAGE_BITMAP) return false;
  const int width = image->width, height = image->height, colours = image->colors, bits = image->bits;
  if (width < 1 || height < 1 || (colours != 1 && colours != 3) || (bits != 8 && bits != 16)) return false;
  // Developing may turn the picture (a Fuji sensor's by 45 degrees, which makes it larger).
  if (!ImageFitsByteLimit(width, height, limit)) return false;
  const size_t bytesPerSample = size_t(bits) / 8;
  const size_t rowBytes = size_t(width) * size_t(colours) * bytesPerSample;
  if (image->data_size < rowBytes * size_t(height)) return false;

  size_t stride = 0;
  uint8_t* rows = target.PrepareBGRA(width, height, stride);
  if (!rows) return false;
  // 16-bit samples in the machine's order, rounded to 8 bits.
  auto sample = [&](const uint8_t* at) -> uint8_t {
    if (bytesPerSample == 1) return *at;
    uint16_t v;
    memcpy(&v, at, 2);
    return uint8_t((unsigned(v) + 128) / 257);
  };
  for (int y = 0; y < height; ++y) {
    const uint8_t* in = image->data + size_t(y) * rowBytes;
    uint8_t* out = rows + size_t(y) * stride;
    for (int x = 0; x < width; ++x, out += 4, in += size_t(colours) * bytesPerSample) {
      const uint8_t r = sample(in);
      const uint8_t g = colours == 3 ? sample(in + bytesPerSample) : r;
      const uint8_t b = colours == 3 ? sample(in + 2 * bytesPerSample) : r;
      out[0] = b;
      out[1] = g;
      out[2] = r;
      out[3] = 255;
    }
  }
  properties.width = width;
  properties.height = height;
  properties.bitsPerPixel = colours * bits;
  properties.orientation = 1;  // the developer turned it upright
  return true;
}

}  // namespace platform::paint

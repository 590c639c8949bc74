// Image operations on arbitrary layouts: formats of any size (only small ones
// are allocated), strides with padding, bottom-up flags, and every operation
// between two images that may disagree in format and size, with arbitrary
// rectangles, angles, modes and traversal codes. Mismatches must be refused,
// never read or written past an image.
#include <cstdint>
#include <cstring>

#include "llib/graphics/blank_image.h"
#include "llib/graphics/image_flip.h"
#include "llib/graphics/image_iterator.h"
#include "llib/graphics/image_rotate.h"
#include "llib/graphics/image_scale.h"
#include "llib/graphics/image_scale_fast.h"
#include "llib/graphics/image_scale_yuv.h"
#include "llib/graphics/pixel_format_convert.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Hands out the input from front to back, so formats, modes and rectangles all come from one run
// of bytes. A value the input cannot fill keeps zeros in its missing bytes: on a little-endian
// machine a last 34 12 taken as int32_t gives 0x1234, and a used-up input gives 0. Adding or
// moving a Take changes what existing inputs mean from there on.
struct Bytes {
  const uint8_t* data;
  size_t size;
  template <class T>
  T Take() {
    T value{};
    size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
  }
};

LImageFormat SmallFormat(Bytes& in) {
  LImageFormat f(int32_t(in.Take<uint8_t>() % 12) - 1, in.Take<uint8_t>() % 40, in.Take<uint8_t>() % 40,
                 in.Take<uint8_t>() & 1);
  // The low four bits widen the main stride by 0 to 15, the high four both chroma strides alike:
  // 0x35 adds 5 and 3. A format with a zero strideU keeps its chroma strides.
  const uint8_t pad = in.Take<uint8_t>();
  f.stride += pad & 15;
  if (f.strideU) f.strideU += pad >> 4, f.strideV += pad >> 4;
  return f;
}

// Looks at the remaining bytes without taking them, so the same bytes later set modes and
// rectangles. With none left the pattern is i * 31 modulo 256: byte 9 becomes 279 - 256 = 23.
void Fill(LImageBuffer& image, Bytes& in) {
  if (!image.IsValid()) return;
  uint8_t* p = image.GetData();
  const uint32_t n = image.GetFormat().CalculateBufferSize();
  for (uint32_t i = 0; i < n; ++i) p[i] = uint8_t(i * 31 + (in.size ? in.data[i % in.size] : 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in{data, size};

  // Layout arithmetic over the whole range of sizes, without allocating.
  LImageFormat any(int32_t(in.Take<uint8_t>() % 12) - 1, in.Take<int32_t>(), in.Take<int32_t>());
  any.CalculateBufferSize64();
  any.CalculateBufferSize();
  any.IsValid();

  LImageBuffer source(SmallFormat(in)), destination(SmallFormat(in));
  Fill(source, in);
  Fill(destination, in);
  LProcessInterfaceVoid process;

  LConvertPixelFormat(destination, source);
  LImageBufferCopy(destination, source);
  const int mode = in.Take<uint8_t>() % 5;
  LImgProFlip(mode).ProcessImage(process, destination, source);
  LImgProFlip(mode).ProcessImage(process, source);

  // Signed bytes reach from -128 to 127 while an image has at most 39 pixels a side, so the
  // rectangle may lie partly or wholly outside it.
  const LRectangle rect(in.Take<int8_t>(), in.Take<int8_t>(), in.Take<int8_t>(), in.Take<int8_t>());
  const int angle = in.Take<int16_t>();
  LImgProRotoClip(angle, rect).ProcessImage(destination, source);
  LImgProRotoClipYUV420P(angle, rect).ProcessImage(destination, source);

  LApplyImageProcess(destination, source, LImgProScaleBi(), process);
  LImgProScaleBiFast().ScaleBiB8G8R8A8(destination, source);
  LApplyImageProcess(destination, source, LImgProScaleNe(in.Take<int8_t>(), in.Take<int8_t>(), in.Take<uint8_t>(),
                                                         in.Take<uint8_t>()),
                     process);
  LImgProScaleBiYUV420P().ProcessImage(destination, source);
  LImgProScaleBiYUV420P().ScaleBiYUVP(destination, source);

  const int x = in.Take<int8_t>(), y = in.Take<int8_t>(), w = in.Take<int8_t>(), h = in.Take<int8_t>();
  // The int32_t is taken whichever code is picked, so the choosing byte keeps its place: 7 picks
  // index 2, 4 the arbitrary code.
  const int codes[] = {kTraverse_lrtb, kTraverse_btrl, kTraverse_tbrl, kTraverse_rlbt, in.Take<int32_t>()};
  for (LImageIterator it(destination, x, y, w, h, codes[in.Take<uint8_t>() % 5]); it.IsValid(); ++it)
    it.Write(it.Read());
  destination.Clear(LPixelColour(1, 2, 3, 4));
  LCreateBlankImage(destination, LGuiColorAlpha(in.Take<uint8_t>(), 0, 0, in.Take<uint8_t>()));
  return 0;
}

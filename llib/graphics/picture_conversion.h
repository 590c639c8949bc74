// LCGImageRefReader: the conversions between pictures of the drawing layer
// (platform::paint::Picture, what the system's drawing library calls an image) and image
// buffers, and small picture files of the interface loaded as pictures. The painting
// layer's image wrapper and the still-image codecs share them.
#pragma once

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "platform/paint/picture.h"

// The drawing layer's layout of a buffer's pixels: BGRA (its alpha ignored when opaque),
// BGR and B5G5R5X1; false for every other pixel format.
bool LCGImagePixelLayout(int32_t pixelFormat, bool opaque, platform::paint::PixelLayout& layout);

class LCGImageRefReader {
public:
  // A bottom-up buffer becomes an upright picture; null for sizes below 1 and for pixel
  // formats without a layout.
  static platform::paint::Picture CreateImageRefFromImageBuffer(const LImageBuffer& buffer, bool opaque);
  // Into a straight-alpha BGRA buffer of the picture's size, reallocated when it is not
  // valid or differs: 0 converted, 1 stopped, 2 failed.
  static LProcessResult GetImageBufferFromImageRef(LProcessInterface& process, LImageBuffer& buffer,
                                                   const platform::paint::Picture& picture);
  static bool GetImageBufferFromImageRef(LImageBuffer& buffer, const platform::paint::Picture& picture);
  // ".bmp" files of 1 byte to 8 MiB through our own reader, no ".tga", anything else
  // through the platform library; null when it cannot be read.
  static platform::paint::Picture LoadImageRefFromFile(const char* path);

  static constexpr uint64_t kMaxBMPFileBytes = 8388608;
};

// LImage: the whole-image operations the rest of the program uses: loading and saving
// still-image files by name (through the codec registry), from memory or from the
// pictures the program ships; creating, copying and alpha-blending rectangles, resizing
// and rotating.
#pragma once

#include <cstdint>

#include "llib/gen/process_interface.h"
#include "llib/graphics/image_buffer.h"
#include "llib/graphics/image_encode_settings.h"

class LImage {
public:
  LImage() = delete;

  // The encodings of in-memory and resource pictures.
  enum Encoding : int32_t {
    kEncodingJPEG = 0,
    kEncodingBMP = 1,
    kEncodingGIF = 2,
    kEncodingPCX = 3,
    kEncodingPNG = 4,
    kEncodingPNM = 5,
    kEncodingPSD = 6,
    kEncodingRAS = 7,
    kEncodingTGA = 8,
    kEncodingTIFF = 9,
    kEncodingWBMP = 10,
  };
  enum ResizeFilter : int32_t { kResizeNearest = 0, kResizeBilinear = 1 };

  // The file's bits per pixel as its codec reports it; 0 when it was not loaded.
  static int32_t Load(LImageBuffer& image, const char* path, unsigned fileOpenWaitMs);
  // The bytes are read in place, not copied.
  static int32_t Load(LImageBuffer& image, const unsigned char* bytes, uint64_t count, int32_t encoding);
  // "<ext>/<id>.<ext>" of the program's resources folder (llib/unix/resources_folder.h)
  // for JPEG, BMP, GIF and PNG pictures.
  static bool LoadResource(LImageBuffer& image, int id, int32_t encoding);
  static bool Save(const LImageBuffer& image, const char* path, const LImageEncodeSettings& settings,
                   unsigned fileOpenWaitMs);
  static bool Save(const LImageBuffer& image, const char* path);
  static bool IsLoadableImageName(const char* path);

  static void New(LImageBuffer& image, int width, int height, int32_t pixelFormat);

  // The w x h rectangle at (sx, sy) of the source to (dx, dy) of the destination, cut to
  // both images; converts between pixel formats. Always completes.
  static LProcessResult Copy(LProcessInterface& process, const LImageBuffer& source, LImageBuffer& destination, int dx,
                             int dy, int sx, int sy, int w, int h);
  static LProcessResult Copy(const LImageBuffer& source, LImageBuffer& destination, int dx, int dy, int sx, int sy,
                             int w, int h);
  // The same rectangle laid over the destination by the source's alpha.
  static void CopyAlphaBlend(const LImageBuffer& source, LImageBuffer& destination, int dx, int dy, int sx, int sy,
                             int w, int h);

  // With keepAspect the picture fits the size with a short side of at least 1 pixel,
  // even where that makes the long side larger. A side below 1 empties the destination.
  static LProcessResult Resize(LProcessInterface& process, const LImageBuffer& source, LImageBuffer& destination,
                               int width, int height, bool keepAspect, int32_t filter);
  static LProcessResult Resize(const LImageBuffer& source, LImageBuffer& destination, int width, int height,
                               bool keepAspect, int32_t filter);
  // Clockwise by a fraction of a turn (1.0 is a full turn). Quarter turns in any packed
  // format; other angles for BGRA only, into the bounding box on transparent black.
  static LProcessResult Rotate(LProcessInterface& process, const LImageBuffer& source, LImageBuffer& destination,
                               double turns);
  static LProcessResult Rotate(const LImageBuffer& source, LImageBuffer& destination, double turns);
};

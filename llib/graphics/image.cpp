/*
 * Loading and saving build a job object and run it through Process with a process object that is
 * made on the spot; what the job found is used only if it completed. Copying and blending first
 * cut the rectangle to both images, then move whole rows where the formats allow it and otherwise
 * walk two pixel iterators in step. Resize and Rotate allocate the destination before they read
 * the source's pixels, so the two must be different buffers. The overloads without a process
 * object forward to the ones that take it.
 */
#include "llib/graphics/image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "llib/gen/input_stream.h"
#include "llib/graphics/bgra_rows.h"
#include "llib/graphics/image_codec.h"
#include "llib/graphics/image_file_jobs.h"
#include "llib/graphics/image_iterator.h"
#include "llib/graphics/image_rotate.h"
#include "llib/graphics/image_scale.h"
#include "llib/unix/file.h"
#include "llib/unix/resources_folder.h"
#include "llib/unix/process_interface_void.h"

namespace {

// Passed as the wait for opening the file when Save is called without settings.
constexpr unsigned kDefaultSaveWaitMs = 3000;

// The rectangle of the source that lands inside the destination, and where it lands.
struct CopyArea {
  int sx, sy, dx, dy, w, h;
};

// Works in source coordinates, with the destination's edges shifted into them by sx - dx. With sx
// 0, dx -10, w 50, a source 100 wide and a destination 30 wide, left is max(0, 0, 10) = 10 and
// right is min(50, 100, 40) = 40, so 30 columns go from source column 10 to destination column 0.
bool ClipCopy(const LImageBuffer& source, const LImageBuffer& destination, int dx, int dy, int sx, int sy, int w,
              int h, CopyArea& area) {
  // In 64 bits, so corners far outside cannot wrap.
  int64_t left = std::max<int64_t>({sx, 0, int64_t(sx) - dx});
  int64_t top = std::max<int64_t>({sy, 0, int64_t(sy) - dy});
  int64_t right = std::min<int64_t>({int64_t(sx) + w, source.GetWidth(), int64_t(sx) - dx + destination.GetWidth()});
  int64_t bottom =
      std::min<int64_t>({int64_t(sy) + h, source.GetHeight(), int64_t(sy) - dy + destination.GetHeight()});
  // A zero or negative w or h ends here too. The area is not filled in then, so callers must not
  // read it after false.
  if (left >= right || top >= bottom) return false;
  area.sx = int(left);
  area.sy = int(top);
  // What was cut off on the left moves the destination by the same amount, which keeps the pixels
  // paired.
  area.dx = int(left - sx + dx);
  area.dy = int(top - sy + dy);
  area.w = int(right - left);
  area.h = int(bottom - top);
  return true;
}

// Compares the byte ranges of the whole buffers, so two separate rectangles of one image count as
// shared as well.
bool SharesMemory(const LImageBuffer& a, const LImageBuffer& b) {
  const auto x = reinterpret_cast<uintptr_t>(a.GetData()),
             y = reinterpret_cast<uintptr_t>(b.GetData());
  return x < y + b.GetFormat().CalculateBufferSize64() &&
         y < x + a.GetFormat().CalculateBufferSize64();
}

// Bilinear sample of a straight-alpha BGRA image at (x, y) in pixel-centre coordinates,
// transparent black outside; colours weighted by their alpha.
LPixelColour SampleBGRA(const LImageBuffer& image, double x, double y) {
  // Floor, not a plain cast: x = -0.5 must give x0 = -1 and fx = 0.5, where a cast would give 0
  // and a negative weight.
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const double fx = x - x0, fy = y - y0;
  // Blue, green and red times weighted alpha, then the weighted alpha itself.
  double sum[4] = {0, 0, 0, 0};
  for (int j = 0; j < 2; ++j) {
    const int yy = y0 + j;
    // A neighbour outside the image adds neither colour nor alpha, which makes the edges fade out
    // instead of turning dark.
    if (yy < 0 || yy >= image.GetHeight()) continue;
    const LPixelColour* row = image.GetPictureRowAs<LPixelColour>(yy);
    for (int i = 0; i < 2; ++i) {
      const int xx = x0 + i;
      if (xx < 0 || xx >= image.GetWidth()) continue;
      const double weight = (i ? fx : 1 - fx) * (j ? fy : 1 - fy);
      const LPixelColour& c = row[xx];
      const double a = weight * c.alpha;
      sum[0] += a * c.blue;
      sum[1] += a * c.green;
      sum[2] += a * c.red;
      sum[3] += a;
    }
  }
  // With no alpha gathered there is no colour to recover, and the division below would be by zero.
  if (sum[3] <= 0) return LPixelColour(0, 0, 0, 0);
  // Dividing by the gathered alpha takes the weighting out again. An opaque pixel with red 200
  // halfway to a fully transparent one gives 25500 / 127.5 = 200 for red and 128 for alpha.
  auto channel = [&](double v) { return uint8_t(std::clamp(std::lround(v / sum[3]), 0l, 255l)); };
  return LPixelColour(channel(sum[0]), channel(sum[1]), channel(sum[2]),
                      uint8_t(std::clamp(std::lround(sum[3]), 0l, 255l)));
}

LProcessResult RotateAnyAngle(LProcessInterface& process, const LImageBuffer& source, LImageBuffer& destination,
                              float fraction) {
  // Turns to radians by way of degrees: a fraction of 0.125 is 45 degrees.
  const double radians = double(fraction) * 360 * 0.01745329251;
  const double c = std::cos(radians), s = std::sin(radians);
  const double w = source.GetWidth(), h = source.GetHeight();
  // The bounding box of the corners turned about the centre.
  const double extentX = std::fabs(w * c) + std::fabs(h * s);
  const double extentY = std::fabs(w * s) + std::fabs(h * c);
  // The small subtraction absorbs rounding error, so an extent that comes out a hair above 100
  // does not get a 101st column or row.
  const int width = int(std::ceil(extentX - 1e-9)), height = int(std::ceil(extentY - 1e-9));
  LImage::New(destination, std::max(width, 1), std::max(height, 1), LPF_B8G8R8A8);
  // A stop is looked for once, before the pixels; the loop below runs to its end.
  if (process.IsToStop()) return kLProcessStopped;
  if (!destination.IsValid()) return kLProcessFailed;
  destination.Clear(LPixelColour(0, 0, 0, 0));
  // This test comes after the destination was made and cleared, so on failure the caller holds a
  // transparent picture of the turned size.
  if (source.GetPixelFormat() != LPF_B8G8R8A8) return kLProcessFailed;
  const double dcx = destination.GetWidth() / 2.0, dcy = destination.GetHeight() / 2.0;
  const double scx = w / 2.0, scy = h / 2.0;
  for (int y = 0; y < destination.GetHeight(); ++y) {
    LPixelColour* row = destination.GetPictureRowAs<LPixelColour>(y);
    // Distances run from the picture's centre to the pixel's centre, hence the 0.5 here, which is
    // taken off again in the source position.
    const double ry = y + 0.5 - dcy;
    for (int x = 0; x < destination.GetWidth(); ++x) {
      // To check the signs, take c = 0 and s = 1: rx = 10, ry = 0 leads to a source point 10 above
      // the centre, so what was above ends up on the right, as a clockwise turn needs.
      const double rx = x + 0.5 - dcx;
      // Back through a clockwise turn (y grows downwards) to the source point.
      const double sxp = rx * c + ry * s + scx - 0.5;
      const double syp = -rx * s + ry * c + scy - 0.5;
      row[x] = SampleBGRA(source, sxp, syp);
    }
  }
  return kLProcessCompleted;
}

}  // namespace

int32_t LImage::Load(LImageBuffer& image, const char* path, unsigned fileOpenWaitMs) {
  LProcessInterfaceVoid process;
  LProcessImageLoadFile job(path, fileOpenWaitMs, nullptr, image);
  return Process(process, job) == kLProcessCompleted ? job.result : 0;
}

// An encoding without a codec returns 0 before the image is touched.
int32_t LImage::Load(LImageBuffer& image, const unsigned char* bytes, uint64_t count, int32_t encoding) {
  const int32_t codec = LImageGetCodecFromEncoding(encoding);
  if (codec == kLImageCodecNone) return 0;
  LProcessInterfaceVoid process;
  LInputStreamBuffer stream(bytes, count);
  LProcessImageLoad<LInputStreamBuffer> job(stream, codec, image);
  return Process(process, job) == kLProcessCompleted ? job.result : 0;
}

bool LImage::LoadResource(LImageBuffer& image, int id, int32_t encoding) {
  const char* extension;
  switch (encoding) {
    case kEncodingJPEG: extension = "jpg"; break;
    case kEncodingBMP: extension = "bmp"; break;
    case kEncodingGIF: extension = "gif"; break;
    case kEncodingPNG: extension = "png"; break;
    default: return false;
  }
  LFilePathBuffer path;
  // The extension serves both as the folder and as the file's ending. The temporary that holds the
  // name lives until the call returns, so its text can be passed directly.
  if (!LGuiFindResourceFile(path, extension, LGuiResourceName(id).text, extension)) return false;
  const uint64_t size = LFile::GetFileSizeBytes64(path);
  // The upper limit matters where size_t is narrower than 64 bits; there the cast below would cut
  // the size short.
  if (size == 0 || size > SIZE_MAX) return false;
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (!LFile::LoadFile(path, bytes.data(), bytes.size())) return false;
  // The decoder reads straight from the vector, which therefore has to live until Load returns.
  return Load(image, bytes.data(), bytes.size(), encoding) != 0;
}

bool LImage::Save(const LImageBuffer& image, const char* path, const LImageEncodeSettings& settings,
                  unsigned fileOpenWaitMs) {
  LProcessInterfaceVoid process;
  LProcessImageSaveFile job(image, path, settings, fileOpenWaitMs, nullptr);
  return Process(process, job) == kLProcessCompleted;
}

bool LImage::Save(const LImageBuffer& image, const char* path) {
  return Save(image, path, LImageEncodeSettings(), kDefaultSaveWaitMs);
}

bool LImage::IsLoadableImageName(const char* path) {
  LImageCodec codec;
  // Finding a codec for the path is not enough: one that cannot load still gives false.
  return codec.InitFromFilePath(path) && codec.IsImplemented(kLImageIOLoad);
}

// Reports nothing itself; Resize and Rotate look at IsValid afterwards to learn whether they got a
// buffer.
void LImage::New(LImageBuffer& image, int width, int height, int32_t pixelFormat) {
  image.AllocateNewBuffer(LImageFormat(pixelFormat, width, height));
}

LProcessResult LImage::Copy(LProcessInterface&, const LImageBuffer& source, LImageBuffer& destination, int dx, int dy,
                            int sx, int sy, int w, int h) {
  CopyArea a;
  // Nothing to copy counts as done, not as a failure, and the destination stays as it was.
  if (!source.IsValid() || !destination.IsValid() || !ClipCopy(source, destination, dx, dy, sx, sy, w, h, a))
    return kLProcessCompleted;
  // Equal 4-byte formats need no conversion, so each row is one memcpy. That forbids overlap: a
  // copy within one image needs areas that do not overlap.
  if (source.GetPixelFormat() == LPF_B8G8R8A8 && destination.GetPixelFormat() == LPF_B8G8R8A8) {
    for (int y = 0; y < a.h; ++y)
      memcpy(destination.GetPictureRowAs<LPixelColour>(a.dy + y) + a.dx,
             source.GetPictureRowAs<LPixelColour>(a.sy + y) + a.sx, size_t(a.w) * 4);
    return kLProcessCompleted;
  }
  LImageConstIterator in(source, a.sx, a.sy, a.w, a.h, kTraverse_tltr);
  LImageIterator out(destination, a.dx, a.dy, a.w, a.h, kTraverse_tltr);
  // Both iterators cover w x h pixels in the same order, so they stay paired. The pixel passes
  // through LPixelColour, which is where one format turns into another.
  for (; in.IsValid() && out.IsValid(); ++in, ++out) out.Write(in.Read());
  return kLProcessCompleted;
}

LProcessResult LImage::Copy(const LImageBuffer& source, LImageBuffer& destination, int dx, int dy, int sx, int sy,
                            int w, int h) {
  LProcessInterfaceVoid process;
  return Copy(process, source, destination, dx, dy, sx, sy, w, h);
}

void LImage::CopyAlphaBlend(const LImageBuffer& source, LImageBuffer& destination, int dx, int dy, int sx, int sy,
                            int w, int h) {
  CopyArea a;
  if (!source.IsValid() || !destination.IsValid() || !ClipCopy(source, destination, dx, dy, sx, sy, w, h, a)) return;
  const int32_t pf = source.GetPixelFormat();
  // The kernel gets bytes and a count but no format, so both images must have the same layout;
  // differing formats take the pixel loop.
  if (pf == destination.GetPixelFormat() && (pf == LPF_B8G8R8A8 || pf == LPF_R8G8B8A8) &&
      !SharesMemory(source, destination)) {
    // Whole rows at once; an image blended onto itself keeps the pixel order below.
    const LBgraRowKernels& rows = LBgraRowKernelsBest();
    for (int y = 0; y < a.h; ++y)
      rows.blend(destination.GetPictureRow(a.dy + y) + 4 * size_t(a.dx),
                 source.GetPictureRow(a.sy + y) + 4 * size_t(a.sx), size_t(a.w));
    return;
  }
  LImageConstIterator in(source, a.sx, a.sy, a.w, a.h, kTraverse_tltr);
  LImageIterator out(destination, a.dx, a.dy, a.w, a.h, kTraverse_tltr);
  for (; in.IsValid() && out.IsValid(); ++in, ++out) {
    const LPixelColour s = in.Read();
    LPixelColour d = out.Read();
    const int alpha = s.alpha;
    // Alphas add up and stop at 255: 200 and 100 give 255. Colours mix by the source's alpha
    // alone, the destination's has no say: 200 at alpha 128 over 100 gives (100 x 127 + 200 x 128)
    // / 255 = 150.
    d.alpha = uint8_t(std::min(255, d.alpha + alpha));
    d.blue = uint8_t((d.blue * (255 - alpha) + s.blue * alpha) / 255);
    d.green = uint8_t((d.green * (255 - alpha) + s.green * alpha) / 255);
    d.red = uint8_t((d.red * (255 - alpha) + s.red * alpha) / 255);
    out.Write(d);
  }
}

LProcessResult LImage::Resize(LProcessInterface& process, const LImageBuffer& source, LImageBuffer& destination,
                              int width, int height, bool keepAspect, int32_t filter) {
  // An empty source skips this, since its sides are divisors here.
  if (keepAspect && source.GetWidth() > 0 && source.GetHeight() > 0) {
    const int sw = source.GetWidth(), sh = source.GetHeight();
    // The smaller ratio makes both sides fit: 400 x 300 into 100 x 100 takes 0.25 and becomes 100
    // x 75.
    const double scale = std::min(double(width) / sw, double(height) / sh);
    width = int(sw * scale);
    if (width != 0) {
      height = int(scale * sh);
    } else {
      // The width rounded down to nothing, so it is held at 1 and the height follows from the
      // source's shape: 10 x 4000 into 100 x 100 becomes 1 x 400.
      width = 1;
      height = sh / sw;
    }
    if (height == 0) {
      width = sw / sh;
      height = 1;
    }
  }
  if (width < 1 || height < 1) {
    // This counts as completed, so the result alone does not tell the caller that there are pixels
    // to read.
    destination.Destroy();
    return kLProcessCompleted;
  }
  New(destination, width, height, source.GetPixelFormat());
  if (process.IsToStop()) return kLProcessStopped;
  if (!destination.IsValid() || !source.IsValid()) return kLProcessFailed;
  // New sets just the format and the size, so the resolution has to be carried over separately.
  destination.SetResolution(source.GetFormat().xResolution, source.GetFormat().yResolution);
  if (filter == kResizeBilinear) {
    // The interpolating scaler needs two pixels each way; a line of one falls back to
    // the nearest pixel.
    const bool thin = source.GetWidth() < 2 || source.GetHeight() < 2 || width < 2 || height < 2;
    if (!thin) return LApplyImageProcess(destination, source, LImgProScaleBi(), process);
  }
  // Also reached by thin pictures and by filter values other than kResizeBilinear.
  return LApplyImageProcess(destination, source, LImgProScaleNe(), process);
}

LProcessResult LImage::Resize(const LImageBuffer& source, LImageBuffer& destination, int width, int height,
                              bool keepAspect, int32_t filter) {
  LProcessInterfaceVoid process;
  return Resize(process, source, destination, width, height, keepAspect, filter);
}

LProcessResult LImage::Rotate(LProcessInterface& process, const LImageBuffer& source, LImageBuffer& destination,
                              double turns) {
  // Floor brings negative turns into range: -0.25 becomes 0.75, or 270 degrees clockwise. Rounding
  // to float lets a turn that is off by a tiny double error still match a quarter below.
  const float fraction = float(turns - std::floor(turns));
  int degrees = -1;
  // Exact comparison works because the quarters have exact binary values.
  if (fraction == 0.0f) degrees = 0;
  else if (fraction == 0.25f) degrees = 90;
  else if (fraction == 0.5f) degrees = 180;
  else if (fraction == 0.75f) degrees = 270;
  if (degrees < 0) return RotateAnyAngle(process, source, destination, fraction);

  // A quarter turn exchanges the sides: 640 x 480 becomes 480 x 640.
  const bool swap = degrees == 90 || degrees == 270;
  const int width = swap ? source.GetHeight() : source.GetWidth();
  const int height = swap ? source.GetWidth() : source.GetHeight();
  New(destination, width, height, source.GetPixelFormat());
  if (process.IsToStop()) return kLProcessStopped;
  if (!destination.IsValid() || !source.IsValid()) return kLProcessFailed;
  const int32_t pf = source.GetPixelFormat();
  // A range test on the ids, so it depends on their order; renumbering the formats would change
  // which of them take this path.
  if (pf >= LPF_B8G8R8A8 && pf <= LPF_B5G5R5X1) {
    LImgProRotoClip roto(degrees, LRectangle(0, 0, width, height));
    return roto.ProcessImage(destination, source);
  }
  // Read row by row, written from the corner where the turned top-left pixel lands.
  static constexpr int32_t kWriteOrder[4] = {kTraverse_tltr, kTraverse_trbr, kTraverse_brbl, kTraverse_bltl};
  LImageConstIterator in(source, kTraverse_tltr);
  // At 90 degrees the index is 1: the source's first row, read left to right, fills the
  // destination's right-hand column from the top down.
  LImageIterator out(destination, kWriteOrder[degrees / 90]);
  // An iterator that is invalid from the start means nothing can be moved, which is a failure; in
  // the loop the same test just marks the end.
  if (!in.IsValid() || !out.IsValid()) return kLProcessFailed;
  for (; in.IsValid() && out.IsValid(); ++in, ++out) out.Write(in.Read());
  return kLProcessCompleted;
}

LProcessResult LImage::Rotate(const LImageBuffer& source, LImageBuffer& destination, double turns) {
  LProcessInterfaceVoid process;
  return Rotate(process, source, destination, turns);
}

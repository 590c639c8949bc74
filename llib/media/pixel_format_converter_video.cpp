/*
 * Both stages settle their declared format in the constructor and pass frames through one shared
 * conversion, which refuses a frame whose size differs or whose formats have no route. The route
 * is thus looked up twice: for the declared pair when the stage is built, and for the pixel
 * formats a frame really carries. The open functions hand back the given source or sink itself
 * when its pixel format already matches.
 */
#include "llib/media/pixel_format_converter_video.h"

#include "llib/graphics/pixel_format_convert.h"

namespace {

// The formats index the converter table directly, so both are checked against its bounds first. A
// null entry means there is no direct converter; the detour counts only when both of its halves
// exist.
bool HasRoute(int32_t from, int32_t to) {
  auto inTable = [](int32_t pf) { return pf >= 0 && pf < kLPixelFormatCount; };
  if (!inTable(from) || !inTable(to)) return false;
  return LPFConvertFunc[from][to] ||
         (LPFConvertFunc[from][LPF_B8G8R8A8] && LPFConvertFunc[LPF_B8G8R8A8][to]);
}

LImageFormat InPixelFormat(LImageFormat format, int32_t pf) {
  format.pf = pf;
  if (pf == LPF_YUYV422 || LPixelFormatIsPlanar420(pf)) format.bottomUp = false;
  format.planesByReference = 0;
  format.SetDefaultAlignment();
  return format;
}

bool Convert(LImageBuffer& destination, const LImageBuffer& source) {
  if (source.GetWidth() != destination.GetWidth() || source.GetHeight() != destination.GetHeight())
    return false;
  if (!HasRoute(source.GetPixelFormat(), destination.GetPixelFormat())) return false;
  LConvertPixelFormat(destination, source);
  return true;
}

}  // namespace

LPixelFormatConverterVideoSource::LPixelFormatConverterVideoSource(const LVideoSource& source,
                                                                   pixelformat_t target)
    : LVideoImageProcessSource(source) {
  // Read before the format is replaced below; afterwards both ends of the route check would be the
  // target.
  const int32_t from = format.imageFormat.pf;
  format.imageFormat = InPixelFormat(format.imageFormat, target);
  if (!source.Error() && !HasRoute(from, target)) SetError(2);
}

bool LPixelFormatConverterVideoSource::PassesAsItIs(const LImageBuffer& image) const {
  if (image.GetPixelFormat() == format.imageFormat.pf) return true;
  // Such a picture skips Convert and its size check, so size and row order are compared here. With
  // a 16x8 stage, an 8x8 YUV420P picture does not pass and Convert then refuses it.
  return passPlanar_ && format.imageFormat.pf == LPF_B8G8R8A8 &&
         image.GetPixelFormat() == LPF_YUV420P && image.GetWidth() == format.imageFormat.width &&
         image.GetHeight() == format.imageFormat.height && !image.IsBottomUp();
}

bool LPixelFormatConverterVideoSource::ProcessImage(LProcessInterface&, LImageBuffer& destination,
                                                    const LImageBuffer& source) {
  return Convert(destination, source);
}

LPixelFormatConverterVideoSink::LPixelFormatConverterVideoSink(pixelformat_t accepted,
                                                               const LVideoSink& sink)
    : LVideoImageProcessSink(sink) {
  format.imageFormat = InPixelFormat(format.imageFormat, accepted);
  // Frames flow towards the sink, so the route runs from the accepted format to the sink's own.
  if (!sink.Error() && !HasRoute(accepted, sink.GetFormat().imageFormat.pf))
    errorCode = kLVideoErrorSink;
}

bool LPixelFormatConverterVideoSink::ProcessImage(LImageBuffer& destination,
                                                  const LImageBuffer& source) {
  return Convert(destination, source);
}

LVideoSource LQMConvertPixelFormat::OpenSource(const LVideoSource& source, pixelformat_t target) {
  if (source.GetFormat().imageFormat.pf == target) return source;
  return LVideoSource(new LPixelFormatConverterVideoSource(source, target));
}

LVideoSink LQMConvertPixelFormat::OpenSink(pixelformat_t accepted, const LVideoSink& sink) {
  if (sink.GetFormat().imageFormat.pf == accepted) return sink;
  return LVideoSink(new LPixelFormatConverterVideoSink(accepted, sink));
}

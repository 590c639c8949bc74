/*
 * Builds chains of video stages by wrapping a handle repeatedly, reading the format of the chain
 * so far before each step. The source overload works from the source towards the target, so frames
 * pass the stages in the order they are opened. The sink overload starts at the far end, so the
 * stage opened last is the first to get a frame.
 */
#include "llib/media/convert_video_format.h"

#include "llib/graphics/inscribe_rect.h"
#include "llib/media/pixel_format_converter_video.h"
#include "llib/media/video_fix_aspect.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_resize_canvas.h"
#include "llib/media/video_scale_bi.h"

namespace {

bool SameSize(const LVideoFormat& a, const LVideoFormat& b) {
  return a.imageFormat.width == b.imageFormat.width && a.imageFormat.height == b.imageFormat.height;
}

}  // namespace

LVideoSource LConvertVideoFormat(const LVideoSource& source, const LVideoFormat& target,
                                 bool useLibraryScaler) {
  if (source.Error()) return LVideoSource();
  const LImageFormat& t = target.imageFormat;
  LVideoSource s = source;
  if (!(s.GetFormat().aspectRatio == target.aspectRatio))
    s = LQMFixAspect::OpenSource(s, target.aspectRatio, useLibraryScaler);
  // A 1920x1080 picture for a 640x480 target becomes 640x360 here; the canvas stage below supplies
  // the other 120 rows, already in the target's pixel format.
  if (!SameSize(s.GetFormat(), target)) {
    int width, height;
    LInscribeRect(s.GetFormat().imageFormat.width, s.GetFormat().imageFormat.height, t.width,
                  t.height, width, height);
    s = LQMScaleBi::OpenSource(s, width, height, useLibraryScaler);
  }
  if (s.GetFormat().imageFormat.pf != t.pf)
    s = LQMConvertPixelFormat::OpenSource(s, pixelformat_t(t.pf));
  if (!SameSize(s.GetFormat(), target)) s = LQMResizeCanvas::OpenSource(s, t.width, t.height);
  return s;
}

LVideoSink LConvertVideoFormat(const LVideoFormat& input, const LVideoSink& sink) {
  if (sink.Error()) return LVideoSink();
  const LImageFormat& i = input.imageFormat;
  LVideoSink s = sink;
  if (!(input.aspectRatio == s.GetFormat().aspectRatio)) s = LQMFixAspect::OpenSink(input, s);
  if (!SameSize(input, s.GetFormat())) s = LQMLetterBox::OpenSink(i.width, i.height, s);
  // Opened last and therefore outermost: frames are converted before the letterbox and aspect
  // stages receive them.
  if (i.pf != s.GetFormat().imageFormat.pf)
    s = LQMConvertPixelFormat::OpenSink(pixelformat_t(i.pf), s);
  return s;
}

/*
 * Works out the width a picture has with square pixels and puts scale and relabel stages around a
 * source or sink to reach it. A source has its ratio cleared before it is scaled to that width. A
 * sink is built from the far end: the scaler into the sink's own size first, the cleared ratio
 * outermost, where frames enter.
 */
#include "llib/media/video_fix_aspect.h"

#include "llib/media/change_aspect.h"
#include "llib/media/video_scale_bi.h"

namespace {

bool HasRatio(const LAspectRatio& aspect) { return aspect.num > 0 && aspect.den > 0; }

}  // namespace

int LApplyAspectRatio(int width, int height, const LAspectRatio& aspect) {
  if (!HasRatio(aspect)) return width;
  // Doubling both terms lets the added den stand for one half, and 64 bits keep the product from
  // overflowing. 480 high at 16:9 gives 15369 / 18 = 853, then 856.
  const int64_t rounded =
      (2 * int64_t(height) * aspect.num + aspect.den) / (2 * int64_t(aspect.den));
  return int((rounded + 3) / 4 * 4);
}

LVideoSource LQMFixAspect::OpenSource(const LVideoSource& source, const LAspectRatio& aspect,
                                      bool useLibraryScaler) {
  if (source.Error()) return LVideoSource();
  const LVideoFormat& in = source.GetFormat();
  const LAspectRatio ratio = HasRatio(aspect) ? aspect : in.aspectRatio;
  const int width = LApplyAspectRatio(in.imageFormat.width, in.imageFormat.height, ratio);
  // Equal width needs no scaler, but a ratio still has to be cleared, as for 720x576 at 5:4.
  if (width == in.imageFormat.width)
    return HasRatio(ratio) ? LChangeAspectSource::OpenSource(source, LAspectRatio()) : source;
  return LQMScaleBi::OpenSource(LChangeAspectSource::OpenSource(source, LAspectRatio()), width,
                                in.imageFormat.height, useLibraryScaler);
}

LVideoSink LQMFixAspect::OpenSink(const LVideoFormat& format, const LVideoSink& sink) {
  if (sink.Error()) return LVideoSink();
  if (!HasRatio(format.aspectRatio)) return sink;
  const LImageFormat& out = sink.GetFormat().imageFormat;
  const int width = LApplyAspectRatio(out.width, out.height, format.aspectRatio);
  LVideoSink next = sink;
  if (width != out.width) next = LQMScaleBi::OpenSink(width, out.height, sink);
  if (next.Error()) return LVideoSink();
  return LVideoSink(new LChangeAspectSink(LAspectRatio(), next));
}

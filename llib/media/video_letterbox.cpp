/*
 * Letterboxes by chaining a scaler and a canvas stage, with the picture size fitted between them.
 * A source is scaled first and then placed on the canvas. A sink is nested the other way round, so
 * that written frames still meet the scaler before the canvas.
 */
#include "llib/media/video_letterbox.h"

#include "llib/graphics/inscribe_rect.h"
#include "llib/media/video_image_stage.h"
#include "llib/media/video_resize_canvas.h"
#include "llib/media/video_scale_bi.h"

LVideoSource LQMLetterBox::OpenSource(const LVideoSource& source, int width, int height,
                                      bool useLibraryScaler) {
  if (source.Error()) return LVideoSource();
  if (LVideoFormatHasSize(source.GetFormat(), width, height)) return source;
  const LImageFormat& in = source.GetFormat().imageFormat;
  int pictureWidth, pictureHeight;
  // 1600x800 into 800x600 fits as 800x400, which leaves 200 rows for the bars.
  LInscribeRect(in.width, in.height, width, height, pictureWidth, pictureHeight);
  return LQMResizeCanvas::OpenSource(
      LQMScaleBi::OpenSource(source, pictureWidth, pictureHeight, useLibraryScaler), width, height);
}

LVideoSink LQMLetterBox::OpenSink(int width, int height, const LVideoSink& sink) {
  if (sink.Error()) return LVideoSink();
  if (LVideoFormatHasSize(sink.GetFormat(), width, height)) return sink;
  const LImageFormat& out = sink.GetFormat().imageFormat;
  int pictureWidth, pictureHeight;
  // Here the incoming frame is fitted into the sink's size, so the sink's format is the outer
  // rectangle.
  LInscribeRect(width, height, out.width, out.height, pictureWidth, pictureHeight);
  return LQMScaleBi::OpenSink(width, height,
                              LQMResizeCanvas::OpenSink(pictureWidth, pictureHeight, sink));
}

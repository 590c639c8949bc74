/*
 * Wraps a video source or sink in just the steps that the export settings call for. The source
 * version limits the frame rate, then corrects the aspect ratio, then the size. The sink version
 * is built from the output backwards, so the step wrapped last is the first to get a frame: size,
 * aspect ratio, frame rate, output.
 */
#include "llib/media/edit_output_settings.h"

#include "llib/media/video_fix_aspect.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_limit_fps.h"
#include "llib/media/video_resize_canvas.h"

LVideoSource LApplyEditOutputSettings(const LVideoSource& input,
                                      const LVideoOutputSettings::tagEditOutput& edit) {
  LVideoSource source = input;
  LVideoFormat target = source.GetFormat();
  if (edit.Resize) {
    target.imageFormat.width = edit.Width;
    target.imageFormat.height = edit.Height;
    target.aspectRatio = LAspectRatio();
  }
  if (edit.ChangeFramerate) source = LVideoLimitFps::OpenSource(source, edit.Framerate);
  if (!(source.GetFormat().aspectRatio == target.aspectRatio))
    source = LQMFixAspect::OpenSource(source, target.aspectRatio, false);
  // The size is read again here, after the aspect step, because what counts is the stream as it
  // now is and not the original input.
  const LImageFormat& now = source.GetFormat().imageFormat;
  if (now.width != target.imageFormat.width || now.height != target.imageFormat.height) {
    source = edit.ResizeType == 1
                 ? LQMResizeCanvas::OpenSource(source, target.imageFormat.width, target.imageFormat.height)
                 : LQMLetterBox::OpenSource(source, target.imageFormat.width, target.imageFormat.height, false);
  }
  return source;
}

LVideoSink LApplyEditOutputSettings(const LVideoOutputSettings::tagEditOutput& edit, const LVideoSink& output) {
  LVideoSink sink = output;
  if (edit.ChangeFramerate) sink = LVideoLimitFps::OpenSink(edit.Framerate, sink);
  const LImageFormat& wanted = sink.GetFormat().imageFormat;
  // If the block's size already equals the sink's, neither the size nor the aspect step is added.
  // Otherwise frames come in with the default aspect ratio, and the aspect step is needed only if
  // the sink's own differs.
  const bool resized = edit.Resize && (edit.Width != wanted.width || edit.Height != wanted.height);
  LVideoFormat input = sink.GetFormat();
  if (resized) input.aspectRatio = LAspectRatio();
  if (!(input.aspectRatio == sink.GetFormat().aspectRatio)) sink = LQMFixAspect::OpenSink(input, sink);
  if (resized) {
    sink = edit.ResizeType == 1 ? LQMResizeCanvas::OpenSink(edit.Width, edit.Height, sink)
                                : LQMLetterBox::OpenSink(edit.Width, edit.Height, sink);
  }
  return sink;
}

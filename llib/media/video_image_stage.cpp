/*
 * Runs one image operation per frame between a stage and its neighbour. The source form pulls a
 * frame into input_ and renders it into the caller's frame; the sink form renders into output_ and
 * passes that on. The openers below put a pixel format converter in between when the operation
 * cannot take the stream's format.
 */
#include "llib/media/video_image_stage.h"

#include "llib/media/pixel_format_converter_video.h"

bool LVideoImageProcessSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                         unsigned timeout) {
  if (Error() || !LVideoProcessSourceBase::ReadFrame(process, input_, timeout)) return false;
  if (PassesAsItIs(input_.image)) {
    // Swapping hands the picture on without a copy and leaves the caller's old frame in input_ for
    // the next read.
    frame.Swap(input_);
    return true;
  }
  frame.SetFrame(format.imageFormat, input_.position);
  frame.flags = input_.flags;
  const bool made = frame.IsValid() && ProcessImage(process, frame.image, input_.image);
  // Done whether or not the operation succeeded, so that a lent picture is not held until the next
  // read.
  input_.ReleaseBorrowedPicture();
  return made;
}

bool LVideoImageProcessSink::WriteFrame(const LVideoFrame& frame) {
  if (!frame.IsValid()) return false;
  output_.SetFrame(inner.GetFormat().imageFormat, frame.position);
  output_.flags = frame.flags;
  // A frame without a store never reaches ProcessImage, and a failed operation sends nothing on.
  if (!output_.IsValid() || !ProcessImage(output_.image, frame.image)) return false;
  return LVideoProcessSinkBase::WriteFrame(output_);
}

LImageFormat LImageFormatAtSize(LImageFormat format, int width, int height) {
  format.width = width;
  format.height = height;
  // Strides and plane addresses belong to the old size, so they are reset after the new one is
  // set.
  format.planesByReference = 0;
  format.SetDefaultAlignment();
  return format;
}

bool LIsImageOperationFormat(int32_t pf) {
  return (pf >= LPF_B8G8R8A8 && pf <= LPF_B5G5R5X1) || pf == LPF_YUV420P;
}

LVideoSource LOpenImageOperationSource(const LVideoSource& source) {
  if (LIsImageOperationFormat(source.GetFormat().imageFormat.pf)) return source;
  LVideoSource converted = LQMConvertPixelFormat::OpenSource(source, LPF_B8G8R8A8);
  return converted.Error() ? LVideoSource() : converted;
}

LVideoSink LOpenImageOperationSink(const LVideoSink& sink) {
  if (LIsImageOperationFormat(sink.GetFormat().imageFormat.pf)) return sink;
  LVideoSink converted = LQMConvertPixelFormat::OpenSink(LPF_B8G8R8A8, sink);
  return converted.Error() ? LVideoSink() : converted;
}

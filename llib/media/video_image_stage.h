// Stages that make every frame from one frame by an image operation: the source
// form reads a frame of its input and has ProcessImage fill a frame of its own
// format from it; the sink form fills a frame of the next sink's format from each
// frame written and writes that on. Positions and frame flags go along; a picture
// that a decoder lent is given back as soon as it has been used.
#pragma once

#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"

class LVideoImageProcessSource : public LVideoProcessSourceBase {
public:
  using LVideoProcessSourceBase::LVideoProcessSourceBase;

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

protected:
  // destination: allocated in the stage's format. False fails the read.
  virtual bool ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                            const LImageBuffer& source) = 0;
  // A frame that is already what the stage makes is handed on as it is.
  virtual bool PassesAsItIs(const LImageBuffer&) const { return false; }

private:
  LVideoFrame input_;
};

class LVideoImageProcessSink : public LVideoProcessSinkBase {
public:
  using LVideoProcessSinkBase::LVideoProcessSinkBase;

  bool WriteFrame(const LVideoFrame& frame) override;

protected:
  // destination: allocated in the next sink's format. False fails the write.
  virtual bool ProcessImage(LImageBuffer& destination, const LImageBuffer& source) = 0;

private:
  LVideoFrame output_;  // kept, so that its store serves the next frame
};

inline bool LVideoFormatHasSize(const LVideoFormat& format, int width, int height) {
  return format.imageFormat.width == width && format.imageFormat.height == height;
}

// The format at another size, with default strides and planes in line.
LImageFormat LImageFormatAtSize(LImageFormat format, int width, int height);

// The pixel formats that the scale and canvas operations take as they are: packed RGB
// 0 to 4 and planar YUV 4:2:0 (7). A stream in any other is converted to or from BGRA
// on the way; an empty handle when that cannot be done.
bool LIsImageOperationFormat(int32_t pixelFormat);
LVideoSource LOpenImageOperationSource(const LVideoSource& source);
LVideoSink LOpenImageOperationSink(const LVideoSink& sink);

// What the scale and canvas openers share: an empty handle for an input in error, the
// input itself when it already has the size, else a new Stage (input, width, height)
// or Stage (width, height, sink) over the input in a pixel format the stage takes.
template <class Stage>
LVideoSource LOpenSizeStage(const LVideoSource& source, int width, int height) {
  if (source.Error()) return LVideoSource();
  if (LVideoFormatHasSize(source.GetFormat(), width, height)) return source;
  LVideoSource input = LOpenImageOperationSource(source);
  if (input.Error()) return input;
  return LVideoSource(new Stage(input, width, height));
}

template <class Stage>
LVideoSink LOpenSizeStage(int width, int height, const LVideoSink& sink) {
  if (sink.Error()) return LVideoSink();
  if (LVideoFormatHasSize(sink.GetFormat(), width, height)) return sink;
  LVideoSink output = LOpenImageOperationSink(sink);
  if (output.Error()) return output;
  return LVideoSink(new Stage(width, height, output));
}

// Placing every frame, unscaled and centred, on a canvas of another size: bars
// around a smaller picture (zero bytes, so transparent black for BGRA; video black
// for planar YUV), a larger one cropped. LQMResizeCanvas opens the step, converting
// pixel formats the operation cannot take to BGRA; a step that would change nothing
// is left out and the input handle itself returned.
#pragma once

#include "llib/graphics/image_rotate.h"
#include "llib/media/video_image_stage.h"

class LVideoResizeSource : public LVideoImageProcessSource {
public:
  LVideoResizeSource(const LVideoSource& source, int width, int height);

protected:
  bool ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                    const LImageBuffer& source) override;

private:
  LImgProRotoClipYUV420P step_;
};

class LVideoResizeSink : public LVideoImageProcessSink {
public:
  // Accepts frames of width x height and writes them on the sink's canvas.
  LVideoResizeSink(int width, int height, const LVideoSink& sink);

protected:
  bool ProcessImage(LImageBuffer& destination, const LImageBuffer& source) override;

private:
  LImgProRotoClipYUV420P step_;
};

class LQMResizeCanvas {
public:
  // An empty handle for an input in error; the input itself when it has that size.
  static LVideoSource OpenSource(const LVideoSource& source, int width, int height);
  static LVideoSink OpenSink(int width, int height, const LVideoSink& sink);
};

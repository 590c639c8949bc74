// Scaling every frame of a stream to another width and height: BGRA frames by the
// fast bilinear scaler, planar YUV 4:2:0 by libyuv, the other packed RGB formats by
// the error-term scaler. LQMScaleBi opens the step, or the library scaler when
// asked, converting other pixel formats to BGRA first; a step that would change
// nothing is left out and the input handle itself returned.
#pragma once

#include "llib/media/video_image_stage.h"

// Scales source into destination, which has the target size in the source's pixel
// format; a picture the scalers refuse (one pixel or one row high or wide) is cleared
// to transparent black instead.
void LVideoScaleBiImage(LImageBuffer& destination, const LImageBuffer& source);

class LVideoScaleBiSource : public LVideoImageProcessSource {
public:
  // The input's format at the new size, with default strides.
  LVideoScaleBiSource(const LVideoSource& source, int width, int height);

protected:
  bool ProcessImage(LProcessInterface&, LImageBuffer& destination,
                    const LImageBuffer& source) override {
    LVideoScaleBiImage(destination, source);
    return true;
  }
};

class LVideoScaleBiSink : public LVideoImageProcessSink {
public:
  // Accepts frames of width x height in the sink's format and writes them in the
  // sink's size.
  LVideoScaleBiSink(int width, int height, const LVideoSink& sink);

protected:
  bool ProcessImage(LImageBuffer& destination, const LImageBuffer& source) override {
    LVideoScaleBiImage(destination, source);
    return true;
  }
};

class LQMScaleBi {
public:
  // An empty handle for an input in error; the input itself when it has that size.
  static LVideoSource OpenSource(const LVideoSource& source, int width, int height,
                                 bool useLibraryScaler);
  // width x height: what the returned sink accepts.
  static LVideoSink OpenSink(int width, int height, const LVideoSink& sink);
};

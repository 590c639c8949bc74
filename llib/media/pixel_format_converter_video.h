// Changing the pixel format of every frame on its way: in front of a source, which
// then delivers another pixel format, or of a sink, which then accepts one. Pairs
// without a direct converter go through B8G8R8A8; the palette-index formats have no
// route at all, and a stage asked for one is in error 2. LQMConvertPixelFormat opens
// a stage only where the formats differ.
#pragma once

#include "llib/graphics/pixel_format.h"
#include "llib/media/video_image_stage.h"

class LPixelFormatConverterVideoSource : public LVideoImageProcessSource {
public:
  // The source's format in the target pixel format, default strides; YUV targets are
  // top-down, others keep the source's row order.
  LPixelFormatConverterVideoSource(const LVideoSource& source, pixelformat_t target);

protected:
  // False for a frame of another size than the stage's.
  bool ProcessImage(LProcessInterface& process, LImageBuffer& destination,
                    const LImageBuffer& source) override;
  bool PassesAsItIs(const LImageBuffer& image) const override;

public:
  // Whether 4:2:0 pictures (video range) of the stage's size pass as they are instead of
  // becoming B8G8R8A8: only its reader, who knows what follows, tells it so.
  void SetPassPlanar(bool pass) { passPlanar_ = pass; }

private:
  bool passPlanar_ = false;
};

class LPixelFormatConverterVideoSink : public LVideoImageProcessSink {
public:
  // Accepts frames of the sink's size in the accepted pixel format.
  LPixelFormatConverterVideoSink(pixelformat_t accepted, const LVideoSink& sink);

protected:
  bool ProcessImage(LImageBuffer& destination, const LImageBuffer& source) override;
};

class LQMConvertPixelFormat {
public:
  static LVideoSource OpenSource(const LVideoSource& source, pixelformat_t target);
  static LVideoSink OpenSink(pixelformat_t accepted, const LVideoSink& sink);
};

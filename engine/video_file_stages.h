// The small stages that every file source of the video file manager passes: upright rows,
// mirroring, the forced display and crop aspects, and a private copy of every frame.
#pragma once

#include "llib/gen/aspect_ratio.h"
#include "llib/media/video_source.h"

// Delivers bottom-up input top-down, in the default row alignment.
class QMUnflipSource : public LVideoProcessSourceBase {
public:
  explicit QMUnflipSource(const LVideoSource& source);
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LVideoFrame frame_;
};

// The caller owns every frame it gets: later reads of the decoder cannot overwrite it.
class QMVideoSourceFrameCopy : public LVideoProcessSourceBase {
public:
  explicit QMVideoSourceFrameCopy(const LVideoSource& source);
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LVideoFrame frame_;
};

LVideoSource QMFlipSource(const LVideoSource& source, bool horizontal, bool vertical);
// Stretches to the stretch ratio, then crops to the crop ratio (0:0: none).
LVideoSource QMFixAspect(const LVideoSource& source, const LAspectRatio& stretch, const LAspectRatio& crop);

// Turned by rotation degrees into a frame of the turned size; the input itself for whole
// turns, an empty handle when the stage fails.
LVideoSource QMRotateSource(const LVideoSource& source, int rotation);

// The frame number at ms; a rate of 0 counts as 30 frames per second. Half a frame rounds up.
int LGetVideoTimeStamp(int ms, double frameRate);

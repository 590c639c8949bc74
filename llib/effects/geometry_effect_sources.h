// The effects that move, resize, crop, rotate or mirror the picture. Crop/Zoom, Rotate,
// Scale and Motion draw the frame as a textured quad; Position and Mirror move pixels.
// Uncovered areas are transparent black.
#pragma once

#include "llib/effects/effect_video_source.h"
#include "llib/effects/geometry_effect_records.h"
#include "llib/gen/matrix.h"

class LCropZoomSource : public LEffectVideoProcessSourceBase {
public:
  LCropZoomSource(const LVideoSource& input, const LEffectCrop& crop);
  LCropZoomSource(const LVideoSource& input, const LEffectZoom& zoom);
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  uint8_t mode_;
  LEffectCrop crop_;
  LEffectZoom zoom_;
  LImageBuffer spare_;  // the picture the next frame is drawn into
};

// The sources whose end is known only once a read has failed at the end of the input.
// Their output has the format given with the input's frame rate.
class LEffectEndFlagSource : public LEffectVideoProcessSourceBase {
public:
  LEffectEndFlagSource(const LVideoSource& input, const LVideoFormat& output);
  bool Seek(int target) override;
  bool IsEnd() override { return end_; }

protected:
  // The common start of a read; r is the frame's relative position.
  bool ReadInput(LProcessInterface& process, LVideoFrame& frame, unsigned timeout, double& r);
  bool end_ = false;
  LImageBuffer spare_;  // the picture the next frame is drawn into
};

class LRotateSource : public LEffectEndFlagSource {
public:
  LRotateSource(const LVideoSource& input, const LEffectRotate& record, const LVideoFormat& output)
      : LEffectEndFlagSource(input, output), record_(record) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LEffectRotate record_;
};

class LScaleSource : public LEffectEndFlagSource {
public:
  LScaleSource(const LVideoSource& input, const LEffectScale& record, const LVideoFormat& output)
      : LEffectEndFlagSource(input, output), record_(record) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LEffectScale record_;
};

class LMotionSource : public LEffectEndFlagSource {
public:
  LMotionSource(const LVideoSource& input, const LEffectMotion& record, const LVideoFormat& output)
      : LEffectEndFlagSource(input, output), record_(record) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LEffectMotion record_;
};

class LPositionSource : public LEffectEndFlagSource {
public:
  LPositionSource(const LVideoSource& input, const LEffectPosition& record, const LVideoFormat& output)
      : LEffectEndFlagSource(input, output), record_(record) {}
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LEffectPosition record_;
};

class LMirrorSource : public LEffectVideoProcessSourceBase {
public:
  LMirrorSource(const LVideoSource& input, const LEffectMirror& record);
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LEffectMirror record_;
};

// In place. Rows in picture order, so a positive dy moves the picture down on screen
// whichever way the rows are stored.
bool LShiftPicture(LImageBuffer& image, int dx, int dy);
// Direction 0 to 3 of LEffectMirror; false for any other.
bool LMirrorPicture(LImageBuffer& image, int direction);

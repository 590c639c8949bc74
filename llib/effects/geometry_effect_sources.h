// The effects that move pixels: Position shifts the picture, Mirror reflects one half
// onto the other. Uncovered areas are transparent black.
#pragma once

#include "llib/effects/effect_video_source.h"
#include "llib/effects/geometry_effect_records.h"

class LPositionSource : public LEffectVideoProcessSourceBase {
public:
  LPositionSource(const LVideoSource& input, const LEffectPosition& record, const LVideoFormat& output);
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  // The end is known only once a read has failed at the end of the input.
  bool Seek(int target) override;
  bool IsEnd() override { return end_; }

private:
  LEffectPosition record_;
  bool end_ = false;
};

class LMirrorSource : public LEffectVideoProcessSourceBase {
public:
  LMirrorSource(const LVideoSource& input, const LEffectMirror& record);
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;

private:
  LEffectMirror record_;
};

// Rows in picture order, so a positive dy moves the picture down on screen whichever way
// the rows are stored.
bool LShiftPicture(LImageBuffer& image, int dx, int dy);
// Direction 0 to 3 of LEffectMirror; false for any other.
bool LMirrorPicture(LImageBuffer& image, int direction);

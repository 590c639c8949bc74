// A cut clip's picture in its media's time: the clip's frames from in..out keep the
// times of the full media, so that a track can seek it where the clip's whole media
// would be sought. Before the in point the first frame shows.
#pragma once

#include "llib/media/video_source.h"

class QMMediaTimeVideoSource : public LVideoProcessSourceBase {
public:
  QMMediaTimeVideoSource(const LVideoSource& cut, int in);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  bool Seek(int target) override;
  int GetPosition() override { return input.GetPosition() + in_; }

private:
  int in_;
};

/*
 * Shifts a cut source by its in point: reads add in_ to frame times and seeks subtract it, so with
 * in_ 1000 a seek to 1500 asks the cut for 500.
 */
#include "engine/media_time_video_source.h"

#include <algorithm>

QMMediaTimeVideoSource::QMMediaTimeVideoSource(const LVideoSource& cut, int in) : LVideoProcessSourceBase(cut), in_(in) {
  length = cut.GetLength() + in;
}

bool QMMediaTimeVideoSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (!input.ReadFrame(process, frame, timeout)) return false;
  frame.position += in_;
  position = frame.position;
  return true;
}

bool QMMediaTimeVideoSource::Seek(int target) {
  position = target;
  return input.Seek(std::max(0, target - in_));
}

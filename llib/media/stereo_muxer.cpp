/*
 * Builds one stereoscopic frame per read from a left and a right source; the left one sets the
 * output's view size and length.
 */
#include "llib/media/stereo_muxer.h"

LQMStereoMuxer::LQMStereoMuxer(const LVideoSource& right, const LVideoSource& left, stereoformat_t layout)
    : right_(right), left_(left) {
  outputFormat = layout;
  format = left.GetFormat();
  if (LStereoIsSideBySide(layout)) format.imageFormat.width *= 2;
  if (LStereoIsOverUnder(layout)) format.imageFormat.height *= 2;
  format.imageFormat.SetDefaultAlignment();
  length = left.GetLength();
}

bool LQMStereoMuxer::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  LVideoFrame left, right;
  // Both eyes are read before either result is tested, so they advance together. A missing view
  // becomes a copy of the other, position included.
  const bool haveLeft = left_.ReadFrame(process, left, timeout);
  const bool haveRight = right_.ReadFrame(process, right, timeout);
  if (!haveLeft && !haveRight) return false;
  if (!haveLeft) left.CopyFrom(right);
  if (!haveRight) right.CopyFrom(left);
  frame.SetFrame(format.imageFormat, left.position);
  frame.flags = 0;
  if (!frame.IsValid() || !MultiplexBuffers(frame.image, left.image, right.image)) return false;
  position = frame.position;
  return true;
}

// Both sources are moved, whatever the first returns.
bool LQMStereoMuxer::Seek(int target) {
  const bool right = right_.Seek(target);
  const bool left = left_.Seek(target);
  return right || left;
}

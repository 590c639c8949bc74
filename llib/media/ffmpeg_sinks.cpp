/*
 * Hands frames and samples on to the shared writer and turns its failures into the sink's own
 * error state. A null writer fails the sink in its constructor, so that later writes return before
 * they would use it.
 */
#include "llib/media/ffmpeg_sinks.h"

LFFMPEGVideoSinkBase::LFFMPEGVideoSinkBase(const LVideoFormat& accepted,
                                           const LFFMPEGSinkManager::Handle& manager)
    : manager_(manager) {
  format = accepted;
  if (!manager_) errorCode = kLVideoErrorSink;
}

bool LFFMPEGVideoSinkBase::WriteFrame(const LVideoFrame& frame) {
  if (Error() || !manager_) return false;
  if (!manager_->WriteFrame(frame, frame.position)) return false;
  // The position moves only once the writer has taken the frame.
  position = frame.position;
  manager_->WriteSubtitles(frame.position);
  return true;
}

bool LFFMPEGVideoSinkBase::Finish() {
  if (!manager_ || !manager_->Finish()) errorCode = kLVideoErrorSink;
  return !Error();
}

LSubtitleContainer& LFFMPEGVideoSinkBase::GetSubtitles() {
  return manager_ && manager_->subtitles ? *manager_->subtitles : subtitles;
}

LFFMPEGSoundSinkBase::LFFMPEGSoundSinkBase(int sampleRate, unsigned char channels,
                                           const LFFMPEGSinkManager::Handle& manager)
    : LSoundSinkBase(sampleRate, channels), manager_(manager) {
  if (!manager_) SetFailed();
}

void LFFMPEGSoundSinkBase::Write(const int* samples, int frames) {
  if (IsFailed() || frames <= 0) return;
  manager_->Write(samples, frames);
  AddFramesWritten(frames);
  // The frames are counted before the writer's state is looked at, so a write that fails still
  // adds to the count.
  if (manager_->HasFailed()) SetFailed();
}

bool LFFMPEGSoundSinkBase::Finish() {
  if (!manager_ || !manager_->Finish()) SetFailed();
  return !IsFailed();
}

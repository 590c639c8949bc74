#include "llib/media/ffmpeg_video_source.h"

LFFMPEGVideoSourceBase::LFFMPEGVideoSourceBase(const LFFMPEGManagerHandle& manager, int lengthMs) : manager_(manager) {
  length = lengthMs;
}

LFFMPEGVideoSourceBase::~LFFMPEGVideoSourceBase() {
  if (manager_->pendingVideoSource == this) manager_->pendingVideoSource = nullptr;
}

bool LFFMPEGVideoSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  if (!manager_->ReadFrame(process, manager_, frame, timeout)) return false;
  position = frame.position;
  return true;
}

// Stages above (a clip's region) read the position right after a seek: it is the target,
// not the frame delivered before.
bool LFFMPEGVideoSourceBase::Seek(int target) {
  if (!manager_->Seek(target)) return false;
  position = target;
  return true;
}

bool LFFMPEGVideoSourceBase::IsEnd() { return manager_->IsEnd(); }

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

bool LFFMPEGVideoSourceBase::Seek(int target) { return manager_->Seek(target); }

bool LFFMPEGVideoSourceBase::IsEnd() { return manager_->IsEnd(); }

/*
 * Supplies the defaults of a video source, the handle that falls back to an error source when it
 * has no implementation, and a pass-through stage that reads from its input.
 */
#include "llib/media/video_source.h"

LVideoSourceBase::~LVideoSourceBase() = default;

bool LVideoSourceBase::StartCapture(const LSyncClockBase&) { return true; }

bool LVideoSourceBase::StopCapture() { return true; }

bool LVideoSourceBase::ControlMessage(int, void*) { return false; }

void LVideoSourceBase::SetError(unsigned char code) {
  errorCode = code;
  // The format goes with the code, so a check of the format alone also notices the failure.
  format.Invalidate();
}

LVideoSource::LVideoSource() : LMediaHandle(new LVideoSourceError(kLVideoErrorNoSource)) {}

LVideoSource::LVideoSource(LVideoSourceBase* implementation)
    : LMediaHandle(implementation ? implementation : new LVideoSourceError(kLVideoErrorNoSource)) {}

void LVideoSource::Close() { Replace(new LVideoSourceError(kLVideoErrorNoSource)); }

bool LVideoSource::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) const {
  if (Get()->Error()) return false;
  // A read succeeds only with a valid frame, even if the implementation returned true.
  return Get()->ReadFrame(process, frame, timeout) && frame.IsValid();
}

LVideoProcessSourceBase::LVideoProcessSourceBase(const LVideoSource& source) : input(source) {
  // Copied once, at opening; a stage that changes the size overwrites format in its own
  // constructor afterwards.
  format = source.GetFormat();
  length = source.GetLength();
}

bool LVideoProcessSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) {
  bool read = input.ReadFrame(process, frame, timeout);
  // Updated after a failed read too, to stay in step with the input.
  position = input.GetPosition();
  return read && frame.IsValid();
}

/*
 * Keeps a sink handle on a real object, with an error sink in place of none, so its methods need
 * no null test, and lets a process stage forward frames to its inner sink.
 */
#include "llib/media/video_sink.h"

LVideoSinkBase::~LVideoSinkBase() = default;

LVideoSink::LVideoSink() : LMediaHandle(new LVideoSinkError) {}

LVideoSink::LVideoSink(LVideoSinkBase* implementation)
    : LMediaHandle(implementation ? implementation : new LVideoSinkError) {}

void LVideoSink::Close() { Replace(new LVideoSinkError); }

LVideoProcessSinkBase::LVideoProcessSinkBase(const LVideoSink& sink) : inner(sink) { format = sink.GetFormat(); }

bool LVideoProcessSinkBase::WriteFrame(const LVideoFrame& frame) {
  bool written = inner.WriteFrame(frame);
  // Taken over after a failed write too, so the stage reports where the inner sink stands.
  position = inner.GetPosition();
  return written;
}

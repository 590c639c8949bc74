/*
 * Moves frames on a worker thread and reports on them through atomic flags: the loop raises a flag
 * and posts, and EvNotify takes it down and calls the receiver.
 */
#include "llib/media/video_source_to_sink.h"

LVideoSourceToSink::~LVideoSourceToSink() {
  // The thread has to end first, since its loop still posts notifications.
  Stop();
  ThreadQueuedNotifyDestroy();
}

bool LVideoSourceToSink::Start(LVideoSource& source, LVideoSink& sink, bool paused) {
  // Comes before the checks, so a refused start also leaves the pump stopped and without its
  // former source and sink.
  Stop();
  if (source.Error() || sink.Error()) return false;
  const LImageFormat& from = source.GetFormat().imageFormat;
  const LImageFormat& to = sink.GetFormat().imageFormat;
  if (from.pf != to.pf || from.width != to.width || from.height != to.height) return false;
  source_ = source;
  sink_ = sink;
  if (!paused) Resume();
  return true;
}

void LVideoSourceToSink::Resume() {
  if (!IsRunning()) LThread::Start(kPriority);
}

void LVideoSourceToSink::Pause() {
  if (IsRunning()) StopThreadNow();
  timeChanged_.store(false);
}

void LVideoSourceToSink::Stop() {
  Pause();
  source_.Close();
  sink_.Close();
}

void LVideoSourceToSink::Post(std::atomic<bool>& flag) {
  // Raised before the post, so that the delivery finds it.
  flag.store(true);
  PostQueueNotify();
}

void LVideoSourceToSink::ThreadFunction() {
  position_.store(source_.GetPosition());
  Post(timeChanged_);
  LVideoFrame frame;
  while (!IsToStop()) {
    if (source_.ReadFrame(*this, frame, kReadTimeout)) {
      position_.store(frame.position);
      Post(timeChanged_);
      if (!sink_.WriteFrame(frame)) {
        Post(sinkError_);
        return;
      }
    } else {
      // A read cut short by a stop request is not a source failure.
      if (IsToStop()) return;
      Post(sourceFailed_);
    }
    if (source_.IsEnd()) {
      Post(endOfStream_);
      return;
    }
  }
}

void LVideoSourceToSink::EvNotify() {
  if (sourceFailed_.exchange(false)) {
    receiver->vpntfSourceUnplugged(id);
    return;
  }
  if (sinkError_.exchange(false)) {
    receiver->vpntfSinkError(id);
    return;
  }
  // Several frames may share one delivery; it gives the latest position, and gives it before the
  // end.
  if (timeChanged_.exchange(false)) receiver->vpntfTime(position_.load(), id);
  if (endOfStream_.exchange(false)) receiver->vpntfEndOfStream(id);
}

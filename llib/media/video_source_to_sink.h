// LVideoSourceToSink: a thread that pumps frames from a video source into a video sink as
// fast as the source delivers them (a capture preview, a simple player) and tells a
// receiver on the main thread the position, the end and failures. The state travels in
// flags, not in the posts: one delivery reports whatever is pending at that moment.
#pragma once

#include <atomic>
#include <cstdint>

#include "llib/media/media_notify.h"
#include "llib/media/video_sink.h"
#include "llib/media/video_source.h"
#include "llib/unix/queued_notify.h"
#include "llib/unix/thread.h"

class LVideoSourceToSink : public LThread, public LThreadQueuedNotify, public LVideoNotify {
public:
  static constexpr int kPriority = 40;
  static constexpr unsigned kReadTimeout = 10000;

  LVideoSourceToSink() = default;
  ~LVideoSourceToSink() override;

  // Stops first. False when the source or the sink is in error or their pixel format,
  // width or height differ.
  bool Start(LVideoSource& source, LVideoSink& sink, bool paused);
  void Pause();
  void Resume();
  // Pause, then lets go of the source and the sink.
  void Stop();

  // Set by the owner right after construction; the object itself (which ignores them)
  // until then.
  LVideoNotify* receiver = this;
  intptr_t id = 0;

protected:
  void ThreadFunction() override;
  void EvNotify() override;
  // For a pump of its own in a subclass.
  LVideoSource& GetSource() { return source_; }
  LVideoSink& GetSink() { return sink_; }
  void PostTime(int position) {
    position_.store(position);
    Post(timeChanged_);
  }
  void PostEndOfStream() { Post(endOfStream_); }
  void PostSinkError() { Post(sinkError_); }

private:
  void Post(std::atomic<bool>& flag);

  LVideoSource source_;
  LVideoSink sink_;
  std::atomic<bool> timeChanged_{false};
  std::atomic<bool> endOfStream_{false};
  std::atomic<bool> sourceFailed_{false};
  std::atomic<bool> sinkError_{false};
  std::atomic<int> position_{0};
};

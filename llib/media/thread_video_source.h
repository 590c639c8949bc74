// LThreadVideoSource: a worker thread in front of a slow source, reading frames ahead
// into a small ring while the consumer takes them out, so that decoding and effects of
// one track overlap with the work of the others. While the worker runs it is the only
// thread that touches the input: seeks and control messages are handed to it and
// answered there. The worker starts with the first read (or StartBuffering), at the
// calling thread's priority; seeks and messages before it are answered on the caller's
// thread, with nothing read ahead of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "llib/media/video_source.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/ring_buffer.h"
#include "llib/unix/signal_object.h"
#include "llib/unix/signal_object_group.h"
#include "llib/unix/thread.h"

class LThreadVideoSourceThread : public LThread {
public:
  // capacity: frames read ahead, at least 1.
  LThreadVideoSourceThread(const LVideoSource& input, unsigned long capacity);
  ~LThreadVideoSourceThread() override;

  // The next frame, waiting up to timeout ms through the caller's interface; a time-out
  // or a stop takes nothing from the ring. A read that failed without the input's end
  // fails once.
  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout);
  // Drops the frames read ahead; the input is seeked on the worker.
  bool Seek(int target);
  // The input's answer, given on the worker; the frames read ahead stay.
  bool ControlMessage(int id, void* data);
  bool StartBuffering() { return Run(); }
  bool IsFrameAvailable();
  // Since a read reported the input's end, until the next seek.
  bool IsEnd();

protected:
  void ThreadFunction() override;

private:
  enum Command { kCommandNone, kCommandSeek, kCommandControl };

  bool Run();
  // The consumer's side of a command: the worker parks, runs it and reports.
  bool HandOver(Command command, int target, int id, void* data);
  // Waits for the worker's event, or for the worker's end (false).
  bool WaitForWorker(const LSignalObjectRef& event);
  void RunCommand();
  void ClearQueue();
  // A frame whose picture the consumer has let go, for the worker to read into again (no
  // new picture for every frame); one made afresh when there is none.
  LVideoFrame* TakeSpare();

  // A read ahead: a frame, or none when the read failed, with whether the input had then
  // ended (the worker may have read on since, so the flag of the moment would not do).
  struct Entry {
    LVideoFrame* frame;
    bool inputEnded;
  };

  LVideoSource input_;
  LRingBuffer<Entry> ring_;
  std::vector<std::unique_ptr<LVideoFrame>> spares_;
  LLockObject lock_;  // the ring, the spares, the command and the end flags
  LSignalObject pauseRequest_, paused_, commandReady_, commandDone_;
  LSignalObjectGroup roomOrPause_;
  Command command_ = kCommandNone;
  int seekTarget_ = 0;
  int messageId_ = 0;
  void* messageData_ = nullptr;
  bool result_ = false;
  bool inputEnded_ = false;
  bool endReported_ = false;
  bool started_ = false;  // the worker has run: the input is its alone
};

class LThreadVideoSourceBase : public LVideoSourceBase {
public:
  LThreadVideoSourceBase(const LVideoSource& input, unsigned long capacity);

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override;
  // The position follows the next frame read, not the seek.
  bool Seek(int target) override { return thread_.Seek(target); }
  bool IsEnd() override { return thread_.IsEnd(); }
  // kLVideoMsgStartReadAhead starts the worker here; the input never sees it.
  bool ControlMessage(int id, void* data) override {
    return id == kLVideoMsgStartReadAhead ? thread_.StartBuffering() : thread_.ControlMessage(id, data);
  }
  bool StartBuffering() { return thread_.StartBuffering(); }
  bool IsFrameAvailable() { return thread_.IsFrameAvailable(); }

private:
  LThreadVideoSourceThread thread_;
};

class LThreadVideoSource {
public:
  LThreadVideoSource() = delete;
  // Every caller asks for 5 frames.
  static LVideoSource OpenSource(const LVideoSource& input, unsigned long capacity);
};

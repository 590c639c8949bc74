/*
 * Reads an input source ahead on a worker thread and hands the frames to a reader through a ring.
 * Frames travel in a circle: the worker fills a spare, the reader swaps its old picture into it
 * and puts it back among the spares. lock_ guards the ring, the spares, the command fields and the
 * end flags. Seeks and control messages go to the worker by a handshake: pause request, paused,
 * command ready, command done.
 */
#include "llib/media/thread_video_source.h"

#include <algorithm>
#include <chrono>
#include <vector>

// A capacity of 0 becomes 1, and anything above 1024 becomes 1024. The signal group lets a worker
// facing a full ring wait for room and for a pause request at once.
LThreadVideoSourceThread::LThreadVideoSourceThread(const LVideoSource& input,
                                                   unsigned long capacity)
    : input_(input), ring_(uint32_t(std::clamp<unsigned long>(capacity, 1, 1024))) {
  roomOrPause_.Add(ring_.GetDataReadEvent());
  roomOrPause_.Add(pauseRequest_);
}

// The worker must have stopped before the queue is emptied, or it could still add an entry.
LThreadVideoSourceThread::~LThreadVideoSourceThread() {
  StopThreadNow();
  ClearQueue();
}

bool LThreadVideoSourceThread::Run() {
  if (IsRunning()) return true;
  if (!StartSame()) return false;
  started_ = true;
  return true;
}

// The caller owns the returned frame. The allocation happens outside the lock, so it does not hold
// up the reader.
LVideoFrame* LThreadVideoSourceThread::TakeSpare() {
  lock_.Lock();
  std::unique_ptr<LVideoFrame> spare;
  if (!spares_.empty()) {
    spare = std::move(spares_.back());
    spares_.pop_back();
  }
  lock_.Unlock();
  return spare ? spare.release() : new LVideoFrame;
}

void LThreadVideoSourceThread::ThreadFunction() {
  LVideoFrame frame;
  while (!IsToStop()) {
    lock_.Lock();
    const bool ended = inputEnded_;
    lock_.Unlock();
    // At the end nothing is read until a command comes.
    if (ended && ProcessWaitSignal(pauseRequest_, kLWaitForever) != kLWaitSignaled) break;
    // Acknowledges the pause and then stays off the input until a command is ready. A wait that
    // ends without the signal leaves the loop.
    if (pauseRequest_.IsSignaled()) {
      pauseRequest_.Reset();
      paused_.Set();
      if (ProcessWaitSignal(commandReady_, kLWaitForever) != kLWaitSignaled) break;
    }
    if (commandReady_.IsSignaled()) {
      commandReady_.Reset();
      RunCommand();
      commandDone_.Set();
      continue;
    }
    lock_.Lock();
    const bool full = ring_.GetItemsWriteAvailable() == 0;
    lock_.Unlock();
    if (full) {
      // A frame taken out or a pause request wakes the worker; nothing else costs time.
      ProcessWaitSignalObjectGroup(roomOrPause_, kLWaitForever);
      continue;
    }
    Entry entry{TakeSpare(), false};
    // The input's stages make their picture in the spare's, which fits the next one.
    frame.Swap(*entry.frame);
    if (input_.ReadFrame(*this, frame, kLWaitForever)) {
      entry.frame->Assign(frame);
    } else {
      // An entry without a frame tells the reader that a read failed, and inputEnded says whether
      // that was the end or a failure after which reading goes on.
      entry.inputEnded = input_.IsEnd();
      delete entry.frame;
      entry.frame = nullptr;
    }
    lock_.Lock();
    inputEnded_ = entry.inputEnded;
    // There is still room: only this thread writes to the ring, and it saw a free slot above.
    ring_.Write(&entry, 1);
    lock_.Unlock();
  }
  ClearQueue();
  input_.Close();
}

// The command is copied out under the lock and run without it, so IsEnd and IsFrameAvailable do
// not block while the input seeks or answers.
void LThreadVideoSourceThread::RunCommand() {
  lock_.Lock();
  const Command command = command_;
  command_ = kCommandNone;
  const int target = seekTarget_, id = messageId_;
  void* data = messageData_;
  lock_.Unlock();
  if (command == kCommandSeek) {
    ClearQueue();
    const bool sought = input_.Seek(target);
    lock_.Lock();
    result_ = sought;
    // Clearing both flags lets the worker read again and the reader accept frames again after an
    // end.
    inputEnded_ = endReported_ = false;
    lock_.Unlock();
  } else if (command == kCommandControl) {
    // The queue is left alone here, so frames read before the message are still delivered after
    // it.
    const bool answer = input_.ControlMessage(id, data);
    lock_.Lock();
    result_ = answer;
    lock_.Unlock();
  }
}

// Also watches the worker's finished event, since a worker that has ended would never set the
// awaited one. If both are signalled, the awaited event wins.
bool LThreadVideoSourceThread::WaitForWorker(const LSignalObjectRef& event) {
  pollfd fds[2] = {LSignalObjectRef::MakePollFd(event.GetFileDescriptor()),
                   LSignalObjectRef::MakePollFd(GetFinishedEvent().GetFileDescriptor())};
  for (;;) {
    if (LSignalObjectRef::WaitEvent(fds, 2, kLWaitForever) < 0) return false;
    if (fds[0].revents & POLLIN) return true;
    if (fds[1].revents & POLLIN) return false;
  }
}

bool LThreadVideoSourceThread::HandOver(Command command, int target, int id, void* data) {
  // Before the worker's first start no other thread touches the input, and nothing has
  // been read ahead of the command: a request that changes the pictures (the 4:2:0 one of
  // an export) holds from the first frame on, however fast a worker would have started.
  if (!started_) {
    if (command == kCommandControl) return input_.ControlMessage(id, data);
    const bool sought = input_.Seek(target);
    lock_.Lock();
    inputEnded_ = endReported_ = false;
    lock_.Unlock();
    return sought;
  }
  if (!Run()) return false;
  // Reset before the request, so that an acknowledgement left from an earlier command is not taken
  // for this one.
  paused_.Reset();
  pauseRequest_.Set();
  if (!WaitForWorker(paused_)) return false;
  lock_.Lock();
  command_ = command;
  seekTarget_ = target;
  messageId_ = id;
  messageData_ = data;
  lock_.Unlock();
  if (command == kCommandSeek) ClearQueue();
  // Must come before commandReady_ is set; a reset after it could wipe out the worker's answer and
  // leave the wait below hanging.
  commandDone_.Reset();
  commandReady_.Set();
  if (!WaitForWorker(commandDone_)) return false;
  lock_.Lock();
  const bool result = result_;
  lock_.Unlock();
  return result;
}

bool LThreadVideoSourceThread::Seek(int target) {
  return HandOver(kCommandSeek, target, 0, nullptr);
}

bool LThreadVideoSourceThread::ControlMessage(int id, void* data) {
  return HandOver(kCommandControl, 0, id, data);
}

// Takes the next queued entry or waits for one. The first call starts the worker.
bool LThreadVideoSourceThread::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                         unsigned timeout) {
  if (!Run()) return false;
  const auto start = std::chrono::steady_clock::now();
  for (;;) {
    if (process.IsToStop()) return false;
    Entry entry{nullptr, false};
    lock_.Lock();
    if (endReported_) {
      lock_.Unlock();
      return false;
    }
    // Counting resets the written event, so a frame that lands after the count wakes
    // the wait below.
    const bool taken = ring_.GetItemsReadAvailable() > 0;
    if (taken) ring_.Read(&entry, 1);
    // The end counts as reported only when its entry is taken out, so frames queued before it are
    // delivered first.
    if (taken && !entry.frame) endReported_ = entry.inputEnded;
    lock_.Unlock();
    if (taken) {
      if (!entry.frame) return false;
      // The caller's old picture goes back to the worker in the frame that brought this one.
      frame.Swap(*entry.frame);
      entry.frame->ReleaseBorrowedPicture();
      lock_.Lock();
      // Enough for every picture the ring can hold: in steady play none is ever dropped.
      if (spares_.size() < size_t(ring_.GetSlots()) + 1) {
        spares_.emplace_back(entry.frame);
        entry.frame = nullptr;
      }
      lock_.Unlock();
      // Frees a surplus frame; after a hand-over to spares_ the pointer is null and this does
      // nothing.
      delete entry.frame;
      return true;
    }
    unsigned left = timeout;
    if (timeout != kLWaitForever) {
      const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::steady_clock::now() - start)
                              .count();
      if (waited >= timeout) return false;
      // The timeout covers the whole call: with 100 ms allowed and 30 spent, the next wait gets
      // 70.
      left = timeout - unsigned(waited);
    }
    if (process.ProcessWaitSignal(ring_.GetDataWrittenEvent(), left) != kLWaitSignaled)
      return false;
  }
}

// Entries leave the ring under the lock and are freed after it. Entries without a frame need no
// special case, as deleting null does nothing.
void LThreadVideoSourceThread::ClearQueue() {
  std::vector<Entry> taken;
  lock_.Lock();
  taken.resize(ring_.GetItemsReadAvailable());
  if (!taken.empty()) ring_.Read(taken.data(), taken.size());
  lock_.Unlock();
  for (const Entry& entry : taken) delete entry.frame;
}

// Counts entries, not pictures: a queued failure or end makes this true as well, and the next
// ReadFrame then returns false.
bool LThreadVideoSourceThread::IsFrameAvailable() {
  lock_.Lock();
  const bool available = ring_.GetItemsReadAvailable() > 0;
  lock_.Unlock();
  return available;
}

// Tells whether the reader has reached the end; the worker may have met it earlier, with frames
// still queued.
bool LThreadVideoSourceThread::IsEnd() {
  lock_.Lock();
  const bool ended = endReported_;
  lock_.Unlock();
  return ended;
}

// Format, length and position are copied while no worker is running yet; the thread starts with
// the first ReadFrame.
LThreadVideoSourceBase::LThreadVideoSourceBase(const LVideoSource& input, unsigned long capacity)
    : thread_(input, capacity) {
  format = input.GetFormat();
  length = input.GetLength();
  position = input.GetPosition();
}

bool LThreadVideoSourceBase::ReadFrame(LProcessInterface& process, LVideoFrame& frame,
                                       unsigned timeout) {
  const bool read = thread_.ReadFrame(process, frame, timeout);
  position = frame.position;
  return read;
}

// An input in error gives a default-constructed source, and no worker object is made for it.
LVideoSource LThreadVideoSource::OpenSource(const LVideoSource& input, unsigned long capacity) {
  if (input.Error()) return LVideoSource();
  return LVideoSource(new LThreadVideoSourceBase(input, capacity));
}

/*
 * Reads frames on a worker thread: Seek stores a time and signals, and the loop opens the latest
 * source if it changed, seeks, reads, stores the frame and posts the result. The source is copied
 * in and the frame copied out under the lock, so opening, seeking and reading the video need not
 * hold it.
 */
#include "ui/chroma_key_frame_thread.h"

#include "engine/playback_source_clip.h"
#include "llib/gui/window.h"
#include "llib/media/preview_format.h"
#include "llib/media/video_source.h"

QMChromaKeyFrameThread::QMChromaKeyFrameThread(LWindow& dialog, const LEffectChromaKey* effect, int serial)
    : dialog_(dialog), effect_(effect), serial_(serial) {}

// Stopped here, while the members that ThreadFunction uses still exist.
QMChromaKeyFrameThread::~QMChromaKeyFrameThread() { StopThreadNow(); }

void QMChromaKeyFrameThread::SetSource(const QMPlaybackSourceClip& source) {
  auto copy = std::make_unique<QMPlaybackSourceClip>(source);
  LLockObjectScope hold(lock_);
  source_ = std::move(copy);
  sourceChanged_ = true;
}

void QMChromaKeyFrameThread::Seek(int ms) {
  seekTime_.store(ms, std::memory_order_release);
  if (!IsRunning()) Start(0);
  wakeUp_.Set();
}

bool QMChromaKeyFrameThread::GetImageBuffer(LImageBuffer& image) {
  LLockObjectScope hold(lock_);
  if (!frame_.IsValid()) return false;
  image.AllocateNewBuffer(frame_.image.GetFormat());
  if (!image.IsValid()) return false;
  LImageBufferCopy(image, frame_.image);
  return true;
}

bool QMChromaKeyFrameThread::WaitForRequest() {
  for (;;) {
    const int woke = ProcessWaitSignal(wakeUp_, kLWaitForever);
    if (IsToStop()) return false;
    // A signal that interrupted the wait is no request.
    if (woke == kLWaitSignaled) return true;
  }
}

void QMChromaKeyFrameThread::ThreadFunction() {
  LVideoSource video;
  std::unique_ptr<QMPlaybackSourceClip> working;
  bool open = false;
  LVideoFrame frame;
  while (WaitForRequest()) {
    // Reset before the source and the time are read, so a Seek arriving during the read wakes the
    // loop again; several such Seeks become one pass with the newest time.
    wakeUp_.Reset();
    {
      LLockObjectScope hold(lock_);
      if (source_ == nullptr) continue;
      // A thread started again after a failure has no working copy yet.
      if (sourceChanged_ || working == nullptr) {
        sourceChanged_ = false;
        working = std::make_unique<QMPlaybackSourceClip>(*source_);
        video.Close();
        open = false;
      }
    }
    if (!open) {
      LVideoFormat format;
      QMGetPreviewFormat(format, LPF_B8G8R8A8);
      video = working->OpenSource(format);
      open = !video.Error();
    }
    if (!open || !video.Seek(seekTime_.load(std::memory_order_acquire))) break;
    if (IsToStop()) break;
    if (!video.ReadFrame(*this, frame, kLWaitForever)) break;
    {
      LLockObjectScope hold(lock_);
      frame_.CopyFrom(frame);
    }
    if (!IsToStop())
      dialog_.PostInterWinMessage(kMessageDone, reinterpret_cast<intptr_t>(effect_), MessageValue(serial_, true));
  }
  // The frame lets go of any picture it borrows before the video it was read from closes.
  frame.ReleaseBorrowedPicture();
  video.Close();
  working.reset();
}

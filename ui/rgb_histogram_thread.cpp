/*
 * Turns a stored source and a position into four histograms on a worker thread. SetSource and Seek
 * only leave data behind; the signal set by Seek wakes the loop, which reopens the video if the
 * source has changed, reads one frame and counts it. Source and results pass under one lock, the
 * position through an atomic. SetSource has to come before Seek, as a request without a source is
 * dropped.
 */
#include "ui/rgb_histogram_thread.h"

#include "engine/playback_source_clip.h"
#include "llib/gui/window.h"
#include "llib/media/video_frame.h"
#include "llib/media/video_source.h"

QMRGBHistogramThread::QMRGBHistogramThread(LWindow& window, const LEffectCurves* item, int serial)
    : window_(window), item_(item), serial_(serial) {}

// Stops the thread while the members it uses still exist; the base class is destroyed only after
// them.
QMRGBHistogramThread::~QMRGBHistogramThread() { StopThreadNow(); }

void QMRGBHistogramThread::SetSource(const QMPlaybackSourceClip& source) {
  // Copied before the lock is taken, so the worker is not held up by the copying.
  auto copy = std::make_unique<QMPlaybackSourceClip>(source);
  LLockObjectScope hold(lock_);
  source_ = std::move(copy);
  sourceChanged_.store(true, std::memory_order_release);
}

void QMRGBHistogramThread::Seek(int ms) {
  position_.store(ms, std::memory_order_release);
  if (!IsRunning()) Start(0);
  request_.Set();
}

void QMRGBHistogramThread::GetHistograms(LSizedArray<int>& composite, LSizedArray<int>& red,
                                         LSizedArray<int>& green, LSizedArray<int>& blue) {
  LLockObjectScope hold(lock_);
  const std::array<int, 256>* from[] = {&result_.composite, &result_.red, &result_.green, &result_.blue};
  LSizedArray<int>* to[] = {&composite, &red, &green, &blue};
  for (int i = 0; i < 4; ++i) {
    *to[i] = LSizedArray<int>(256);
    std::copy(from[i]->begin(), from[i]->end(), to[i]->GetData());
  }
}

bool QMRGBHistogramThread::WaitForRequest() {
  for (;;) {
    const int woke = ProcessWaitSignal(request_, kLWaitForever);
    if (IsToStop()) return false;
    // A signal that interrupted the wait is no request.
    if (woke == kLWaitSignaled) return true;
  }
}

void QMRGBHistogramThread::ThreadFunction() {
  LVideoSource video;
  std::unique_ptr<QMPlaybackSourceClip> working;
  bool open = false;
  LVideoFrame frame;
  QMRGBHistograms counts;
  while (WaitForRequest()) {
    // Reset before the position is read, so a Seek that comes later sets the signal again and is
    // not lost. Several Seeks before this point become one walk, at the last position.
    request_.Reset();
    {
      LLockObjectScope hold(lock_);
      if (source_ == nullptr) continue;
      // A thread started again after a failure has no working copy yet.
      if (sourceChanged_.exchange(false, std::memory_order_acq_rel) || working == nullptr) {
        working = std::make_unique<QMPlaybackSourceClip>(*source_);
        video.Close();
        open = false;
      }
    }
    if (!open) {
      video = working->OpenSource(LVideoFormat(LImageFormat(LPF_B8G8R8A8, kWidth, kHeight), 30.0));
      open = !video.Error();
    }
    if (!open || !video.Seek(position_.load(std::memory_order_acquire))) break;
    bool ok = false;
    if (!IsToStop()) {
      if (!video.ReadFrame(*this, frame, kLWaitForever)) break;
      // A source changed during the read makes this frame out of date: it is not counted, and the
      // message goes out with ok false.
      if (!sourceChanged_.load(std::memory_order_acquire) && !IsToStop()) {
        ok = counts.Count(frame.image, *this);
        if (ok) {
          LLockObjectScope hold(lock_);
          // Replaced only by a complete count, so GetHistograms never sees partial tables.
          result_ = counts;
        }
      }
    }
    if (!IsToStop()) window_.PostInterWinMessage(kMessageDone, reinterpret_cast<intptr_t>(item_), MessageValue(serial_, ok));
  }
  frame.ReleaseBorrowedPicture();
  video.Close();
}

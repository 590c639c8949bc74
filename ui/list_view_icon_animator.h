// QMListViewIconAnimator: plays a short video as the picture of one item of a window's image
// selection list (the effects browser's item under the mouse). The preview is read ahead, 5
// frames, on a worker thread, which also scales it to the list's picture size and takes it
// back to its start at its end; a 20 ms main-thread timer takes only frames the worker
// already holds and shows each as the item's picture when its time stamp comes, so the
// preview loops and the main thread never waits for decoding. A preview that fails is
// started again; one that cannot be stops. A browser derives from it. Main thread only.
#pragma once

#include <cstdint>
#include <functional>

#include "llib/gui/timer_call_back.h"
#include "llib/media/video_source.h"
#include "llib/unix/process_interface_void.h"
#include "platform/ui/event_target.h"

class LThreadVideoSourceBase;
class LWindow;

class QMListViewIconAnimator {
public:
  static constexpr int kStepMilliseconds = 20;
  static constexpr unsigned long kFramesAhead = 5;

  QMListViewIconAnimator();
  QMListViewIconAnimator(const QMListViewIconAnimator&) = delete;
  QMListViewIconAnimator& operator=(const QMListViewIconAnimator&) = delete;
  virtual ~QMListViewIconAnimator();

  void ListViewIconAnimatorInit(LWindow& window, int listId);
  // Closes the current preview first. An item the list does not have animates nothing.
  void ListViewIconAnimateStart(int item, LVideoSource& preview);
  void ListViewIconAnimateRestart();
  // The item keeps the last picture it was given.
  void ListViewIconAnimateStop();
  void ListViewIconAnimatorDestroy(LWindow& window);
  virtual void tmntfTimer();

  bool IsAnimating() const { return playing_; }
  int GetAnimatedItem() const { return item_; }
  // Wall-clock milliseconds (wrapping at 32 bits) that frames are paced by; the library's
  // tick count unless a test gives another.
  void SetClock(std::function<uint32_t()> clock);

private:
  // Takes frames the worker holds into the empty slots, the next one first; false when the
  // preview gave no frame where one was due (it is broken: one that works goes round on the
  // worker).
  bool TakeReadyFrames();
  void ShowNextFrame();
  void NextTaken();
  void WatchList();
  void StopWatchingList();

  LWindow* window_ = nullptr;
  int listId_ = -1;
  int item_ = -1;
  LThreadVideoSourceBase* buffered_ = nullptr;
  LVideoSource source_;
  LVideoFrame next_, ahead_;
  bool playing_ = false;
  // The preview gave no more frames while one was still to be shown.
  bool ended_ = false;
  uint32_t startTime_ = 0;
  int32_t lastShown_ = 0;  // the position of the frame shown last in this pass
  std::function<uint32_t()> clock_;
  LProcessInterfaceVoid process_;
  LTimerCallBack<QMListViewIconAnimator> timer_;
  platform::ui::EventHandlerRef listGone_ = 0;
};

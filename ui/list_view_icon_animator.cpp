#include "ui/list_view_icon_animator.h"

#include <cstdint>
#include <cstdio>

#include "llib/gen/tick_count.h"
#include "llib/gui/gui_image.h"
#include "llib/gui/image_selection_list.h"
#include "llib/gui/window.h"
#include "llib/media/thread_video_source.h"
#include "llib/media/video_scale_bi.h"
#include "platform/ui/event.h"
#include "platform/ui/view.h"

namespace ui = platform::ui;

namespace {

void Empty(LVideoFrame& frame) {
  frame.image.Destroy();
  frame.flags = 0;
}

// The preview without end, read on the worker: at its end it is sought to its start and read
// on, so that going round again costs the main thread nothing. A preview that gives no frame
// after the seek ends as it would have. One whose read fails counts as ended until it is
// sought, so that the worker waits rather than reads on: the restart's seek, which waits for
// the worker, then finds it idle instead of in a read.
class LoopingPreview : public LVideoProcessSourceBase {
public:
  using LVideoProcessSourceBase::LVideoProcessSourceBase;

  bool ReadFrame(LProcessInterface& process, LVideoFrame& frame, unsigned timeout) override {
    if (LVideoProcessSourceBase::ReadFrame(process, frame, timeout)) return read_ = true;
    if (read_ && input.IsEnd() && !process.IsToStop() && Seek(0) &&
        LVideoProcessSourceBase::ReadFrame(process, frame, timeout))
      return read_ = true;
    failed_ = true;
    return false;
  }
  bool Seek(int target) override {
    read_ = failed_ = false;
    return LVideoProcessSourceBase::Seek(target);
  }
  bool IsEnd() override { return failed_ || input.IsEnd(); }

private:
  bool read_ = false;    // a frame since the last seek
  bool failed_ = false;  // a read since the last seek gave nothing
};

}  // namespace

QMListViewIconAnimator::QMListViewIconAnimator() : clock_(LGetTickCountMSAccurate) {}

QMListViewIconAnimator::~QMListViewIconAnimator() {
  ListViewIconAnimateStop();
  StopWatchingList();
}

void QMListViewIconAnimator::SetClock(std::function<uint32_t()> clock) {
  clock_ = clock ? std::move(clock) : std::function<uint32_t()>(LGetTickCountMSAccurate);
}

void QMListViewIconAnimator::ListViewIconAnimatorInit(LWindow& window, int listId) {
  if (window_ != &window || listId_ != listId) StopWatchingList();
  window_ = &window;
  listId_ = listId;
  WatchList();
}

void QMListViewIconAnimator::ListViewIconAnimateStart(int item, LVideoSource& preview) {
  ListViewIconAnimateStop();
  WatchList();
  LImageSelectionList* list = window_ != nullptr ? window_->ISLGetThisProperty(listId_) : nullptr;
  if (list == nullptr || !list->IsItemValid(item)) {
    item_ = -1;
    return;
  }
  // The list draws every picture at its picture size: frames made that size on the worker
  // leave the step only a small picture to make, whatever the preview's size.
  const int width = list->GetImageWidth(), height = list->GetImageHeight();
  LVideoSource sized = width > 0 && height > 0 ? LQMScaleBi::OpenSource(preview, width, height, false) : preview;
  source_ = LThreadVideoSource::OpenSource(
      sized.Error() ? sized : LVideoSource(new LoopingPreview(sized)), kFramesAhead);
  // A preview that did not open has no worker: the first step restarts it, which fails.
  buffered_ = source_.Error() ? nullptr : static_cast<LThreadVideoSourceBase*>(source_.Get());
  if (buffered_ != nullptr) buffered_->StartBuffering();
  item_ = item;
  lastShown_ = INT32_MIN;
  playing_ = true;
  timer_.TimerSet(kStepMilliseconds, this);
  startTime_ = clock_();
}

void QMListViewIconAnimator::ListViewIconAnimateRestart() {
  if (!playing_) return;
  timer_.TimerStop();
  Empty(next_);
  Empty(ahead_);
  ended_ = false;
  lastShown_ = INT32_MIN;
  if (!source_.Seek(0)) {
    // Another try every step would only fail again.
    std::fprintf(stderr, "list icon animator: the preview of item %d does not start again; it stops\n", item_);
    ListViewIconAnimateStop();
    return;
  }
  timer_.TimerSet(kStepMilliseconds, this);
  startTime_ = clock_();
}

void QMListViewIconAnimator::ListViewIconAnimateStop() {
  timer_.TimerStop();
  playing_ = false;
  buffered_ = nullptr;
  source_.Close();
  Empty(next_);
  Empty(ahead_);
  ended_ = false;
}

void QMListViewIconAnimator::ListViewIconAnimatorDestroy(LWindow& window) {
  (void)window;
  ListViewIconAnimateStop();
  StopWatchingList();
  window_ = nullptr;
}

void QMListViewIconAnimator::tmntfTimer() {
  if (!playing_ || window_ == nullptr) return;
  // Frames are taken before one is shown, so that a frame due at once (the first) is shown in
  // the step that takes it.
  bool more = TakeReadyFrames();
  if (more && next_.IsValid() && int64_t(uint32_t(clock_() - startTime_)) >= int64_t(next_.position)) {
    ShowNextFrame();
    more = TakeReadyFrames();
  }
  if (!more) {
    ListViewIconAnimateRestart();
    return;
  }
  timer_.TimerSet(kStepMilliseconds, this);
}

bool QMListViewIconAnimator::TakeReadyFrames() {
  while (!ahead_.IsValid()) {
    if (ended_) return next_.IsValid();
    if (buffered_ == nullptr) return false;
    // The worker's frames only: a read of a frame it does not hold yet would wait for it.
    if (!buffered_->IsFrameAvailable()) return true;
    const bool intoNext = !next_.IsValid();
    LVideoFrame& slot = intoNext ? next_ : ahead_;
    if (!source_.ReadFrame(process_, slot, kLWaitForever)) {
      Empty(slot);
      if (intoNext) return false;
      ended_ = true;  // the frame held is shown first
    } else if (intoNext) {
      NextTaken();
    }
  }
  return true;
}

void QMListViewIconAnimator::NextTaken() {
  // A frame no later than the one shown before it is the preview's first again: its pass,
  // which its time stamp counts from, begins now.
  if (next_.IsValid() && next_.position <= lastShown_) {
    startTime_ = clock_();
    lastShown_ = INT32_MIN;
  }
}

void QMListViewIconAnimator::ShowNextFrame() {
  LGuiImage picture;
  // A frame that makes no picture leaves the last one in place.
  if (picture.SetFromImageBuffer(next_.image, true)) window_->ISLReplaceImage(listId_, item_, picture);
  lastShown_ = next_.position;
  next_.Swap(ahead_);
  Empty(ahead_);
  NextTaken();
}

void QMListViewIconAnimator::WatchList() {
  if (window_ == nullptr || ui::EventTarget::IsHandlerInstalled(listGone_)) return;
  ControlRef control = window_->FindControlHandle(listId_);
  if (!ui::View::IsValid(control)) return;
  // The list goes with its window; no step may reach for it afterwards.
  listGone_ = control->InstallHandler({{ui::kEventClassControl, ui::kEventControlDispose}}, [this](ui::Event&) {
    listGone_ = 0;
    ListViewIconAnimateStop();
    window_ = nullptr;
    return ui::EventStatus::kNotHandled;
  });
}

void QMListViewIconAnimator::StopWatchingList() {
  ui::EventTarget::RemoveHandler(listGone_);
  listGone_ = 0;
}

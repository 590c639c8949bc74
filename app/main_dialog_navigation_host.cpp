// The main window as the navigation commands see it: the sequence host's current timeline
// control and refreshes, the sequence preview pane and the position and bookmark boxes.
#include <algorithm>

#include "app/main_dialog.h"
#include "app/sequence_navigation_host.h"
#include "project/sequence.h"
#include "project/text_values.h"
#include "ui/clip_preview.h"
#include "ui/new_position_dialog.h"
#include "ui/storyboard_blocks.h"
#include "ui/super_sequence_window.h"
#include "ui/timeline_edit_bookmark_dialog.h"
#include "ui/track_window.h"

namespace {

// Gives the navigation commands one interface to the main window's timeline, preview pane and
// input boxes. The sequence host and the preview pane are looked up again on every call and never
// kept, because either may be absent; a call then does nothing or returns a neutral answer such as
// false, -1 or an end of 1. Requests for the timeline go to the host, those for playback to the
// pane, and those about blocks or tracks also read the project's current sequence. The factory at
// the end hands the object out as the bare interface.
class NewBookmarkDialog : public LQMTimelineEditBookmarkDialog {
public:
  using LQMTimelineEditBookmarkDialog::LQMTimelineEditBookmarkDialog;
  void InitDialog() override {
    LQMTimelineEditBookmarkDialog::InitDialog();
    SetCaption("New Bookmark");
  }
};

class MainDialogNavigationHost : public QMSequenceNavigationHost {
public:
  explicit MainDialogNavigationHost(MainDialog& window) : window_(window) {}

  void UpdateSequenceTimelineControls(bool scroll, bool zoom) override {
    // The host's rulers and track areas read the sequence's position and region again
    // before the window repaints them.
    if (QMSuperSequenceWindow* host = Host()) {
      // Zoom outranks scroll: with both set only the full redraw runs, and with neither only the
      // cursor moves. The window below gets both flags in any case, even without a host.
      if (zoom) {
        host->UiSimpleRedraw(true);
      } else if (scroll) {
        host->UiUpdateScroll(false);
      } else {
        host->UiUpdateTimelineCursor();
      }
    }
    window_.UpdateSequenceTimelineControls(scroll, zoom);
  }

  bool IsZoomInEnabled() override { return Host() != nullptr && Host()->GetCurrentTimeline().IsZoomInEnabled(); }
  void UpdateTimelineNow() override {
    if (Host()) Host()->GetCurrentTimeline().UpdateNow();
  }
  bool GetCurrentBookmark(LTimeLineBookmark& bookmark) override {
    const LTimeLineBookmark* active = Host() != nullptr ? Host()->GetCurrentTimeline().GetActiveBookmark() : nullptr;
    if (active == nullptr) return false;
    // The active bookmark stays the ruler's own; the caller gets its name, position and colour,
    // and an untouched bookmark when the answer is false.
    bookmark.SetName(active->GetName());
    bookmark.position = active->position;
    bookmark.colour = active->colour;
    return true;
  }
  void EditCurrentBookmark() override {
    if (Host() == nullptr) return;
    LVideoTimeLineControl& ruler = Host()->GetCurrentTimeline();
    if (LTimeLineBookmark* active = ruler.GetActiveBookmark()) {
      LListIterator<LTimeLineBookmark> at(active);
      ruler.EditBookmarkDialog(at);
    }
  }

  // Without a host the end is 1, not 0, so a range that starts at 0 is not empty.
  int GetTimelineEnd() override { return Host() != nullptr ? Host()->GetTimelineEnd() : 1; }
  void CorrectViewRegion(int& start, int& end) override {
    if (Host()) Host()->CorrectViewRegion(start, end);
  }
  void UiUpdateSequence() override {
    if (Host()) Host()->UiUpdateSequence();
  }
  void UiUpdateScroll(bool scroll) override {
    QMSuperSequenceWindow* host = Host();
    if (host == nullptr) return;
    host->UiUpdateScroll(scroll);
    // A ruler scrolled to its cursor: the sequence keeps the region it shows.
    QMSequence* sequence = window_.GetData().GetProject()->GetSequence();
    int start = 0, end = 1;
    // Read after the host has scrolled, so the region stored in the sequence is the new one; asked
    // earlier, it would put the old view back.
    host->GetTimelineRegion(start, end);
    if (scroll && sequence != nullptr) sequence->SetViewRegion(start, end, host->IsStoryboard());
  }
  void UiUpdateTimelineCursor() override {
    if (Host()) Host()->UiUpdateTimelineCursor();
  }
  void UpdateViewsNow() override {
    if (Host()) Host()->UpdateViewsNow();
  }
  int GetBlockIndexForPosition(int position) override {
    const QMSequence* sequence = window_.GetData().GetProject()->GetSequence();
    // The blocks are built from the sequence on each call, so they follow every edit. A gap counts
    // as a block: clips at 0 to 2000 and 3000 to 4000 give blocks that start at 0, 2000 and 3000.
    return sequence != nullptr ? QMStoryboardBlocks(*sequence).GetBlockIndexForPosition(position) : -1;
  }
  int GetPositionForBlockIndex(int index) override {
    const QMSequence* sequence = window_.GetData().GetProject()->GetSequence();
    return sequence != nullptr ? QMStoryboardBlocks(*sequence).GetPositionForBlockIndex(index) : -1;
  }
  bool ScrollToTrackControls(uint32_t track) override {
    QMSuperSequenceWindow* host = Host();
    QMSequence* sequence = window_.GetData().GetProject()->GetSequence();
    if (host == nullptr || sequence == nullptr) return false;
    QMTrackWindow* controls = host->GetControlsForTrack(track);
    // A track the host has no controls for yet gets one more chance after a refresh of the
    // sequence. If they are still missing, nothing is scrolled and the answer is false.
    if (controls == nullptr) {
      host->UiUpdateSequence();
      controls = host->GetControlsForTrack(track);
    }
    if (controls == nullptr) return false;
    if (sequence->GetTrackType(track) == kQMTrackAudio)
      host->ScrollToShowSoundTrack(controls);
    else
      host->ScrollToShowVideoTrack(controls);
    return true;
  }
  void ShowSequenceTab(uint32_t sequence) override {
    // The tab is found by the sequence handle it carries as its data tag, not by its place in the
    // bar.
    window_.GetSequenceTabBar().SelectTabWithDataTag(sequence);
    window_.EvChangeFocusedWindow(&window_.GetSequenceViews());
  }
  void FocusSequenceWindow() override {
    if (window_.IsSinglePreview()) window_.SelectSequencePreview(false);
    window_.EvChangeFocusedWindow(&window_.GetSequenceViews());
  }

  void PreviewSetPosition(int position) override {
    if (QMClipPreview* pane = Preview()) pane->SetPosition(position);
  }
  void PreviewSeek() override {
    if (QMClipPreview* pane = Preview()) pane->Seek();
  }
  bool PreviewIsPlayback() override { return Preview() != nullptr && Preview()->IsPlayback(); }
  bool PreviewIsScrubbing() override { return Preview() != nullptr && Preview()->IsScrubbing(); }
  void PreviewScrub(int position, int samples) override {
    if (QMClipPreview* pane = Preview()) pane->Scrub(position, samples);
  }
  bool PreviewGetViewRegion(int& start, int& end) override {
    QMClipPreview* pane = Preview();
    if (pane == nullptr) return false;
    pane->GetViewRegion(start, end);
    return true;
  }
  void PreviewClearMarkRegion() override {
    if (QMClipPreview* pane = Preview()) pane->ClearMarkRegion();
  }

  bool AskTimelinePosition(int min, int max, const char* rangeMessage, int& position) override {
    char text[260];
    QMPositionToText(0, text);
    LNewPositionDlg dialog("Timeline Position", text, 0, 0);
    dialog.SetTimeMinMax(min, max, rangeMessage);
    if (!dialog.Open(window_)) return false;
    const int64_t typed = dialog.GetTimeInt();
    // Clamped as 64 bits before it is narrowed: with a range of 0 to 5000, a typed 3000000000
    // gives 5000, while narrowing first would turn it negative and give 0. The clamp needs min to
    // be no greater than max.
    position = int(std::clamp<int64_t>(typed, min, max));
    return true;
  }
  bool AskNewBookmark(std::string& name, LGuiColorRef& colour) override {
    NewBookmarkDialog dialog("", LGuiColor(colour));
    if (!dialog.Open(window_.GetWindowRef())) return false;
    // Name and colour are written only once the box is accepted, so a cancelled box leaves the
    // caller's values as they were.
    name = dialog.GetName();
    colour = dialog.GetColor();
    return true;
  }

private:
  QMSuperSequenceWindow* Host() { return window_.GetSequenceHost(); }
  QMClipPreview* Preview() {
    MainDialog::PreviewHolder& holder = window_.GetSequencePreview();
    // The holder is asked first, since it may hold no pane to dereference. A pane of another class
    // comes out of the cast as null, and callers treat it like a missing one.
    return holder.HasInstances() ? dynamic_cast<QMClipPreview*>(&*holder) : nullptr;
  }

  // Held by reference, so the window must outlive this object.
  MainDialog& window_;
};

}  // namespace

std::unique_ptr<QMSequenceNavigationHost> QMMakeMainDialogNavigationHost(MainDialog& window) {
  return std::make_unique<MainDialogNavigationHost>(window);
}

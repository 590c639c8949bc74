// QMSequenceNavigationHost: what the navigation, zoom and bookmark commands need of the main
// window beyond the editing host: the sequence window's timeline control (its cursor,
// zoom, the bookmark the user clicked), the sequence window's refreshes, the sequence
// preview and the two boxes they open. This base does nothing and answers "none", so that
// commands made without a window stay harmless. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "project/timeline_bookmark.h"

class MainDialog;

class QMSequenceNavigationHost {
public:
  virtual ~QMSequenceNavigationHost() = default;

  // The main window's refresh of the sequence window and the preview's controls after the
  // sequence's position or region changed.
  virtual void UpdateSequenceTimelineControls(bool /*scroll*/, bool /*zoom*/) {}

  // ---- The sequence window's current timeline control ----
  virtual bool IsZoomInEnabled() { return false; }
  virtual void UpdateTimelineNow() {}
  // False when no bookmark is under the cursor (the one the user clicked).
  virtual bool GetCurrentBookmark(LTimeLineBookmark& /*bookmark*/) { return false; }
  // Lets the user edit the current bookmark; it is read back afterwards, edited or not.
  virtual void EditCurrentBookmark() {}

  // ---- The sequence window ----
  virtual int GetTimelineEnd() { return 1; }
  virtual void CorrectViewRegion(int& /*start*/, int& /*end*/) {}
  virtual void UiUpdateSequence() {}
  virtual void UiUpdateScroll(bool /*scroll*/) {}
  virtual void UiUpdateTimelineCursor() {}
  virtual void UpdateViewsNow() {}
  // The storyboard's blocks, clips and the gaps between them: the block count when none
  // covers the position, the track's end from the count on; -1 without a sequence.
  virtual int GetBlockIndexForPosition(int /*position*/) { return -1; }
  virtual int GetPositionForBlockIndex(int /*index*/) { return -1; }
  // The track's controls scrolled into view (rebuilt once when missing); false without them.
  virtual bool ScrollToTrackControls(uint32_t /*track*/) { return false; }
  // The sequence becomes the selected tab, the sequence panel takes the focus.
  virtual void ShowSequenceTab(uint32_t /*sequence*/) {}
  // The timeline's cursor moved: in single-preview mode the sequence preview comes up, and
  // the sequence window takes the focus.
  virtual void FocusSequenceWindow() {}

  // ---- The sequence preview ----
  virtual void PreviewSetPosition(int /*position*/) {}
  virtual void PreviewSeek() {}
  virtual bool PreviewIsPlayback() { return false; }
  virtual bool PreviewIsScrubbing() { return false; }
  virtual void PreviewScrub(int /*position*/, int /*samples*/) {}
  // False without a preview.
  virtual bool PreviewGetViewRegion(int& /*start*/, int& /*end*/) { return false; }
  virtual void PreviewClearMarkRegion() {}

  // ---- Boxes ----
  // "Timeline Position" held to min..max with the range message; false when cancelled.
  virtual bool AskTimelinePosition(int /*min*/, int /*max*/, const char* /*rangeMessage*/, int& /*position*/) {
    return false;
  }
  // "New Bookmark" proposing the colour; false when cancelled.
  virtual bool AskNewBookmark(std::string& /*name*/, LGuiColorRef& /*colour*/) { return false; }
};

// The main window's own.
std::unique_ptr<QMSequenceNavigationHost> QMMakeMainDialogNavigationHost(MainDialog& window);

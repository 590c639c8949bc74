// QMStoryboardView: what the sequence host asks of the storyboard, the block view of the
// sequence's clips with its own ruler. This base is the empty storyboard: it shows the
// background only, answers every question with nothing and frees the stills that arrive.
#pragma once

#include "llib/gen/rectangle.h"
#include "llib/gui/embedded_window.h"
#include "ui/storyboard_layout.h"

class LVideoTimeLineControl;

class QMStoryboardView : public LEmbeddedWindow {
public:
  void LayoutControls(int, int, int, int) override {}

  virtual void UiUpdateStoryboard() {}
  virtual void UiUpdateScroll() {}
  virtual void Relayout() {}
  virtual void Redraw() {}
  virtual void SetTimeline(LVideoTimeLineControl& /*ruler*/) {}
  virtual void GetViewRegion(int& start, int& end) const { Layout().GetViewRegion(start, end); }
  virtual void SetViewRegion(int /*start*/, int /*end*/) {}
  virtual void ScrollToEndPosition(int /*end*/) {}
  virtual void ScrollToShowClip(unsigned /*clip*/) {}
  virtual void MoveSelection(int /*dx*/) {}
  virtual void UpdateTimelineCursor() {}
  virtual void CancelDrag() {}
  virtual void ClearSelection() {}
  virtual void UpdateCacheBarsForClip(unsigned /*clip*/) {}
  virtual void ReloadThumbForClip(unsigned /*clip*/) {}
  // The buttons of a clip's block in the storyboard's pixels; false without one.
  virtual bool GetTransitionsButton(unsigned /*clip*/, LRectangle& /*r*/) { return false; }
  virtual bool GetSoundEffectsButton(unsigned /*clip*/, LRectangle& /*r*/) { return false; }
  virtual void EvMouseWheel(int /*x*/, int /*y*/, int /*delta*/) {}
  virtual int GetTrackHeight() const { return 0; }
  virtual int GetTrackTop() const { return 0; }
  virtual bool IsProjectLoading() const { return false; }
  // The blocks and the mapping the ruler follows: none here.
  virtual QMStoryboardLayout Layout() const { return QMStoryboardLayout(nullptr, 0, 0, 0); }
  // The storyboard queue's reports; a finished job's item is freed here.
  virtual void EvQueuedNotifyData(unsigned type, const void* data, unsigned long length);
};

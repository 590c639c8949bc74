// QMStoryboardView: what the sequence host asks of the storyboard, the block view of the
// sequence's clips with its own ruler. This base is the empty storyboard: it shows the
// background only and answers every question with nothing.
#pragma once

#include "llib/gen/rectangle.h"
#include "llib/gui/embedded_window.h"

class LVideoTimeLineControl;

class QMStoryboardView : public LEmbeddedWindow {
public:
  void LayoutControls(int, int, int, int) override {}

  virtual void UiUpdateStoryboard() {}
  virtual void UiUpdateScroll() {}
  virtual void Relayout() {}
  virtual void Redraw() {}
  virtual void SetTimeline(LVideoTimeLineControl& /*ruler*/) {}
  virtual void GetViewRegion(int& /*start*/, int& /*end*/) const {}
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
};

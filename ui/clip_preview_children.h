// What the preview pane asks of the children that show its clip besides the picture: the
// control panel (time displays, level meter, text box), the waveform of a sound clip, the
// thumbnail strip and the small waveform. Every call does nothing here, so a pane without a
// child behaves as one whose child is hidden; the children implement the calls they have.
#pragma once

#include <cstdint>
#include <string>

#include "llib/effects/rich_text_source_settings.h"

class LWindow;

class QMClipPreviewChildren {
public:
  virtual ~QMClipPreviewChildren() = default;

  // ---- control panel ----
  virtual void SetCursorDisplay(int /*ms*/) {}
  virtual void SetStartDisplay(int /*ms*/) {}
  virtual void SetEndDisplay(int /*ms*/) {}
  virtual void SetDurationDisplay(int /*ms*/) {}
  virtual void EnablePanelControls() {}
  virtual void EnableChangingInOut(bool /*changeable*/) {}
  virtual void ClearDBDisplay() {}
  virtual void PanelCommand(int /*id*/) {}
  // The text box's RTF text; empty when there is none.
  virtual std::string GetRichText() { return {}; }
  virtual QMRichTextSourceSettings GetTextSettings() { return {}; }
  // The window whose inline time input shows why a typed time was refused; null: none.
  virtual LWindow* GetPanelWindow() { return nullptr; }

  // ---- waveform ----
  virtual bool IsWaveVisible() { return false; }
  virtual bool WaveHoldsClip() { return false; }
  virtual void WaveUpdateCursor(bool /*playing*/) {}
  virtual void WaveSetHighlight(int /*start*/, int /*end*/) {}
  virtual void WaveUpdate(bool /*now*/) {}
  // The fade point under (x, y) and its time; false when none.
  virtual bool WaveFadePointAt(int /*x*/, int /*y*/, int64_t& /*time*/) { return false; }
  // The waveform's fade list, valid while the waveform holds a clip; null: none.
  virtual void* WaveFadeList() { return nullptr; }

  // ---- thumbnail strip and small waveform ----
  virtual bool IsThumbsVisible() { return false; }
  virtual void ThumbsSetHighlight(int /*start*/, int /*end*/) {}
  virtual void ThumbsUpdate(bool /*now*/) {}
  virtual bool IsSmallWaveVisible() { return false; }
  virtual void SmallWaveUpdate(bool /*now*/) {}
};

// The text-position widget over a text clip's picture: where the text is while it is
// dragged, and where it was before the drag.
class QMClipPreviewTextPosition {
public:
  virtual ~QMClipPreviewTextPosition() = default;
  virtual void GetOffsets(float& x, float& y) = 0;
  virtual void GetOldOffsets(float& x, float& y) = 0;
  virtual void SetOffsets(float x, float y) = 0;
  // True while the user drags it.
  virtual bool IsChanging() = 0;
};

// The preview pane's own children behind the calls the pane makes of them: its control
// panel, its waveform, its thumbnail strip and its small waveform.
#pragma once

#include "ui/clip_control_panel.h"
#include "ui/clip_preview_children.h"
#include "ui/small_wave_window.h"
#include "ui/thumbs_control.h"
#include "ui/wave_window.h"

// Passes the calls of the QMClipPreviewChildren interface straight on to four concrete windows,
// with no state of its own. It holds references only, so the windows and both flags must outlive
// it. Some answers come from the windows, others from the flags.
class QMClipPreviewOwnChildren : public QMClipPreviewChildren {
public:
  // The flags: the pane's note of whether its strip and its small waveform are shown.
  QMClipPreviewOwnChildren(QMClipControlPanel& panel, QMWaveWindow& wave, QMThumbsControl& thumbs,
                           const bool& thumbsShown, QMSmallWaveWindow& smallWave, const bool& smallWaveShown)
      : panel_(panel), wave_(wave), thumbs_(thumbs), thumbsShown_(thumbsShown), smallWave_(smallWave),
        smallWaveShown_(smallWaveShown) {}

  void SetCursorDisplay(int ms) override { panel_.SetCursorPosition(ms); }
  void SetStartDisplay(int ms) override { panel_.SetInPosition(ms); }
  void SetEndDisplay(int ms) override { panel_.SetOutPosition(ms); }
  // The duration passed in is not used; the panel is only told to refresh its own text.
  void SetDurationDisplay(int) override { panel_.UpdateDurationStaticText(); }
  void EnablePanelControls() override { panel_.EnableControls(); }
  void EnableChangingInOut(bool changeable) override { panel_.EnableChangingInOut(changeable); }
  void ClearDBDisplay() override { panel_.ClearDBDisplay(); }
  void PanelCommand(int id) override { panel_.Command(id, 0); }
  std::string GetRichText() override { return panel_.GetTextBoxRTF(); }
  QMRichTextSourceSettings GetTextSettings() override { return panel_.GetTextSettings(); }
  LWindow* GetPanelWindow() override { return &panel_; }

  // The waveform has no shown flag here: it counts as visible exactly while it has a clip, so this
  // and WaveHoldsClip give the same answer.
  bool IsWaveVisible() override { return wave_.GetClip() != nullptr; }
  bool WaveHoldsClip() override { return wave_.GetClip() != nullptr; }
  void WaveUpdateCursor(bool playing) override { wave_.UpdateTimelineCursor(playing); }
  void WaveSetHighlight(int start, int end) override { wave_.SetInOutShading(true, start, end); }
  // The argument is ignored, so a caller asking for an immediate repaint still gets a plain
  // Update, unlike with the strip and the small waveform.
  void WaveUpdate(bool) override { wave_.Update(); }
  bool WaveFadePointAt(int x, int y, int64_t& time) override { return wave_.FadePointAt(x, y, time); }
  void* WaveFadeList() override { return wave_.GetFadeList(); }

  bool IsThumbsVisible() override { return thumbsShown_; }
  void ThumbsSetHighlight(int start, int end) override { thumbs_.SetShading(start, end); }
  void ThumbsUpdate(bool now) override {
    if (now)
      thumbs_.UpdateNow();
    else
      thumbs_.Update();
  }

  bool IsSmallWaveVisible() override { return smallWaveShown_; }
  void SmallWaveUpdate(bool now) override {
    if (now)
      smallWave_.UpdateNow();
    else
      smallWave_.Update();
  }

private:
  QMClipControlPanel& panel_;
  QMWaveWindow& wave_;
  QMThumbsControl& thumbs_;
  // A reference, not a copy: a later change of the variable shows in IsThumbsVisible without a
  // call. It must be bound to a lasting variable, never to a temporary.
  const bool& thumbsShown_;
  QMSmallWaveWindow& smallWave_;
  const bool& smallWaveShown_;
};

// The preview pane's own children behind the calls the pane makes of them: its control
// panel and its waveform. The thumbnail strip and the small waveform are not there yet,
// so their calls keep the do-nothing defaults.
#pragma once

#include "ui/clip_control_panel.h"
#include "ui/clip_preview_children.h"
#include "ui/wave_window.h"

class QMClipPreviewOwnChildren : public QMClipPreviewChildren {
public:
  QMClipPreviewOwnChildren(QMClipControlPanel& panel, QMWaveWindow& wave) : panel_(panel), wave_(wave) {}

  void SetCursorDisplay(int ms) override { panel_.SetCursorPosition(ms); }
  void SetStartDisplay(int ms) override { panel_.SetInPosition(ms); }
  void SetEndDisplay(int ms) override { panel_.SetOutPosition(ms); }
  void SetDurationDisplay(int) override { panel_.UpdateDurationStaticText(); }
  void EnablePanelControls() override { panel_.EnableControls(); }
  void EnableChangingInOut(bool changeable) override { panel_.EnableChangingInOut(changeable); }
  void ClearDBDisplay() override { panel_.ClearDBDisplay(); }
  void PanelCommand(int id) override { panel_.Command(id, 0); }
  LWindow* GetPanelWindow() override { return &panel_; }

  bool IsWaveVisible() override { return wave_.GetClip() != nullptr; }
  bool WaveHoldsClip() override { return wave_.GetClip() != nullptr; }
  void WaveUpdateCursor(bool playing) override { wave_.UpdateTimelineCursor(playing); }
  void WaveUpdate(bool) override { wave_.Update(); }
  bool WaveFadePointAt(int x, int y, int64_t& time) override { return wave_.FadePointAt(x, y, time); }
  void* WaveFadeList() override { return wave_.GetFadeList(); }

private:
  QMClipControlPanel& panel_;
  QMWaveWindow& wave_;
};

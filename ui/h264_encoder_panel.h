// The H.264 encoder's options inside a host dialog: quality, an optional average bit rate
// and an optional largest key-frame distance, over one tagQTV block. The host builds it in
// its InitDialog, places it, shows it while its codec is H.264 and calls its CmOk.
#pragma once

#include "llib/gui/embedded_window.h"
#include "llib/media/video_output_settings.h"

class LQuickTimeVideoEncodePanel : public LEmbeddedWindow {
public:
  static constexpr int kWidth = 495;
  static constexpr int kHeight = 108;

  explicit LQuickTimeVideoEncodePanel(LVideoOutputSettings::tagQTV& block) : block_(block) {}

  // The controls as a pane of the host at its top left corner.
  bool Init(LWindow& host);
  void InitDialog() override;
  void SetControlValues();
  void EnableControls() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void LayoutControls(int x, int y, int width, int height) override;

private:
  LVideoOutputSettings::tagQTV& block_;
};

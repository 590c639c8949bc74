// "DVD Bitrate Settings": a fitted video bit rate, or an average, maximum and audio rate set
// by hand. It edits the DVD settings in place on OK.
#pragma once

#include "export/video_export_settings.h"
#include "llib/gui/dialog.h"

class LDVDBitrateDlg : public LDialog {
public:
  enum : int {
    kAuto = 102,
    kManual = 103,
    kVideoGroup = 104,
    kAverage = 105,
    kAverageLabel = 106,
    kMaximum = 107,
    kMaximumLabel = 108,
    kAudio = 109,
    kAudioLabel = 110,
  };

  explicit LDVDBitrateDlg(LVideoExportSettings::tagDisc::tagDVD& settings) : settings_(settings) {}

  bool Open(LWindow& parent);
  void InitDialog() override;
  void Command(int command, int notification) override;
  void EnableControls() override;
  bool CmOk() override;
  void CmHelp() override;

private:
  LVideoExportSettings::tagDisc::tagDVD& settings_;
};

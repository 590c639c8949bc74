// The option dialogs of the player and disc types: the MPEG program stream (codec, video
// and MPEG audio bit rates), the DVD video files (TV system, quality presets or custom
// rates) and the Blu-ray transport stream (a five-step quality scale and the frame format).
#pragma once

#include "ui/encoder_dialog.h"

class LMPGDlg : public LVideoEncoderDialog {
public:
  explicit LMPGDlg(LVideoOutputSettings::tagMPG& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();
  // 0 for either stands for its list's current selection.
  void SetupAudioSettings(int samplerate, int bitrate);

private:
  LVideoOutputSettings::tagMPG& block_;
  LToolTip tips_;
};

class LVOBDlg : public LVideoEncoderDialog {
public:
  explicit LVOBDlg(LVideoOutputSettings::tagVOB& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void EnableControls() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();

private:
  LVideoOutputSettings::tagVOB& block_;
  LToolTip tips_;
};

class LM2TSDlg : public LVideoEncoderDialog {
public:
  explicit LM2TSDlg(LVideoOutputSettings::tagM2TS& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();

  // The scale's position (1 lowest to 5 highest) of a stored rate factor, and back.
  static int QualityPosition(double crf);
  static double QualityFactor(int position);

private:
  LVideoOutputSettings::tagM2TS& block_;
  LToolTip tips_;
};

// The option dialogs of the types with few options: video (and audio) bit rates for Windows
// Media, SWF, RM and DPG, looping for animated GIF, the TV system and wide screen for DV.
#pragma once

#include "ui/encoder_dialog.h"

// SWF and RM: a "Custom bit rate" check box over the two video bit rates, then SWF's audio
// bit rate; both test the range 24..9000 whether or not the box is ticked.
class LSWFDlg : public LVideoEncoderDialog {
public:
  explicit LSWFDlg(LVideoOutputSettings::tagSWF& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void EnableControls() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();

private:
  LVideoOutputSettings::tagSWF& block_;
  LToolTip tips_;
};

class LRMDlg : public LVideoEncoderDialog {
public:
  explicit LRMDlg(LVideoOutputSettings::tagRM& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void EnableControls() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();

private:
  LVideoOutputSettings::tagRM& block_;
  LToolTip tips_;
};

class LWindowsMediaDlg : public LVideoEncoderDialog {
public:
  explicit LWindowsMediaDlg(LVideoOutputSettings::tagWindowsMedia& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();

private:
  LVideoOutputSettings::tagWindowsMedia& block_;
  LToolTip tips_;
};

class LDPGDlg : public LVideoEncoderDialog {
public:
  explicit LDPGDlg(LVideoOutputSettings::tagDPG& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override {}  // no article
  void SetControlValues();

private:
  LVideoOutputSettings::tagDPG& block_;
  LToolTip tips_;
};

class LGIFDlg : public LVideoEncoderDialog {
public:
  explicit LGIFDlg(LVideoOutputSettings::tagGIF& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;

private:
  LVideoOutputSettings::tagGIF& block_;
};

class LDVDlg : public LVideoEncoderDialog {
public:
  explicit LDVDlg(LVideoOutputSettings::tagDV& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();

private:
  LVideoOutputSettings::tagDV& block_;
};

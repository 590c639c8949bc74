// The option dialogs of the output types whose video codec is chosen from a list: MP4 (and
// MP4 for portable players), MOV and MKV share one layout and its rules, FLV and 3GP have
// their own. H.264 is edited by the encoder panel, shown over the bit-rate fields.
#pragma once

#include "ui/encoder_dialog.h"
#include "ui/h264_encoder_panel.h"

// What MP4, MOV and MKV have in common; Traits tells them apart.
class LCodecBitratesDlg : public LVideoEncoderDialog {
public:
  struct Traits {
    const char* caption;
    int codecChanged;        // the command a change of the codec list sends
    bool customInValues;     // "Custom bit rate" follows the block on Restore Defaults too
    bool capMaximum;         // the maximum is shown no higher than the allowed maximum
    int lastCustomControl;   // the controls the check box enables end here
    int helpArticle;
  };

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void DestroyDialog() override;
  void EnableControls() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();

  virtual bool AllowCodecH264() const { return true; }
  virtual bool AllowCodecMPEG4() const { return true; }
  virtual int GetMPEG4BitrateAllowedMaximum() const { return 50000; }

  LQuickTimeVideoEncodePanel& GetPanel() { return panel_; }

protected:
  LCodecBitratesDlg(LVideoOutputSettings::tagCodecBitrates& block, const Traits& traits)
      : block_(block), panel_(block.QTV), traits_(traits) {}
  // The type's whole default block over the edited one.
  virtual void RestoreDefaultBlock() = 0;

private:
  LVideoOutputSettings::tagCodecBitrates& block_;
  LQuickTimeVideoEncodePanel panel_;
  const Traits& traits_;
  LToolTip tips_;
};

class LMP4Dlg : public LCodecBitratesDlg {
public:
  explicit LMP4Dlg(LVideoOutputSettings::tagMP4& block);

protected:
  void RestoreDefaultBlock() override;

private:
  LVideoOutputSettings::tagMP4& mp4_;
};

class LMP4PSPDlg : public LMP4Dlg {
public:
  using LMP4Dlg::LMP4Dlg;
  bool AllowCodecH264() const override { return false; }
  int GetMPEG4BitrateAllowedMaximum() const override { return 768; }
};

class LMOVDlg : public LCodecBitratesDlg {
public:
  explicit LMOVDlg(LVideoOutputSettings::tagMOV& block);

protected:
  void RestoreDefaultBlock() override;

private:
  LVideoOutputSettings::tagMOV& mov_;
};

class LMKVDlg : public LCodecBitratesDlg {
public:
  explicit LMKVDlg(LVideoOutputSettings::tagMKV& block);

protected:
  void RestoreDefaultBlock() override;

private:
  LVideoOutputSettings::tagMKV& mkv_;
};

class LFLVDlg : public LVideoEncoderDialog {
public:
  explicit LFLVDlg(LVideoOutputSettings::tagFLV& block) : block_(block), panel_(block.QTV) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void DestroyDialog() override;
  void EnableControls() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();
  void SetupAudioSettings();

private:
  LVideoOutputSettings::tagFLV& block_;
  LQuickTimeVideoEncodePanel panel_;
  LToolTip tips_;
};

class L3GPDlg : public LVideoEncoderDialog {
public:
  explicit L3GPDlg(LVideoOutputSettings::tag3GP& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void EnableControls() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();
  void SetupResolution(bool fromStored);
  void SetupSound(bool fromStored);

private:
  LVideoOutputSettings::tag3GP& block_;
  LToolTip tips_;
};

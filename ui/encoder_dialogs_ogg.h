// The option dialogs of Ogg video (Theora, Vorbis) and WebM (VP8, Vorbis): quality on small
// integer scales, each shown as a decimal field and a track bar kept in step, and WebM's
// video bit rate.
#pragma once

#include "llib/gui/decimal_input_control.h"
#include "ui/encoder_dialog.h"

class LOGGEncodeDlg : public LVideoEncoderDialog {
public:
  explicit LOGGEncodeDlg(LVideoOutputSettings::tagOGG& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();

private:
  LVideoOutputSettings::tagOGG& block_;
  LDecimalInputControl video_;
  LDecimalInputControl audio_;
};

class LWEBMEncodeDlg : public LVideoEncoderDialog {
public:
  explicit LWEBMEncodeDlg(LVideoOutputSettings::tagWEBM& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();

private:
  LDecimalInputControl video_;
  LDecimalInputControl audio_;
  LVideoOutputSettings::tagWEBM& block_;
};

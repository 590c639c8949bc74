// The AVI option dialog: the video compressor, whose own options open in a sub-dialog (the
// H.264 encoder panel, or the MPEG-4 bit rates), and the MP3 sound format picked from a
// fixed list. The sub-dialogs write into the same block the AVI dialog edits.
#pragma once

#include <cstdint>

#include "ui/encoder_dialog.h"
#include "ui/h264_encoder_panel.h"

struct LMP3Format {
  uint32_t Samplerate;
  uint8_t Channels;
  uint32_t Bitrate;
};

inline constexpr int kLMP3FormatCount = 152;
// Stereo, then mono; the rates from high to low; within a rate, the bit rates from high to low.
extern const LMP3Format MP3Formats[kLMP3FormatCount];

class LAVIDlg : public LVideoEncoderDialog {
public:
  explicit LAVIDlg(LVideoOutputSettings::tagAVI& block) : block_(block) {}

  bool Open(LWindow& parent) override;
  void InitDialog() override;
  void DestroyDialog() override {}
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;
  void SetControlValues();
  // Refills the sound formats; the stored one selected when selectStored and listed,
  // else 44100 Hz, 128 kbps, stereo.
  void CmUpdateAttributes(bool selectStored);

private:
  LVideoOutputSettings::tagAVI& block_;
  LToolTip tips_;
};

class LAVIFFMPEGDlg : public LDialog {
public:
  explicit LAVIFFMPEGDlg(LVideoOutputSettings::tagAVI::tagAVIFFMPEG& block) : block_(block) {}

  // Modal; true on OK.
  bool Open(LWindow& parent);
  void InitDialog() override;
  void EnableControls() override;
  bool CmOk() override;
  void CmHelp() override;

private:
  LVideoOutputSettings::tagAVI::tagAVIFFMPEG& block_;
  LToolTip tips_;
};

class LAVIH264Dlg : public LDialog {
public:
  explicit LAVIH264Dlg(LVideoOutputSettings::tagAVI::tagAVIFFMPEG& block) : panel_(block.QTV) {}

  // Modal; true on OK.
  bool Open(LWindow& parent);
  void InitDialog() override;
  void DestroyDialog() override { panel_.Destroy(); }
  bool CmOk() override { return panel_.CmOk(); }
  void CmHelp() override { panel_.CmHelp(); }

private:
  LQuickTimeVideoEncodePanel panel_;
};

// "Stereoscopic Input Format": how a 3D file being added stores its two views (side by
// side, over/under or anaglyph), whether each view was squeezed to half the frame, and
// whether to use that format for every 3D file from now on without asking.
#pragma once

#include "llib/graphics/stereo_frames.h"
#include "llib/gui/dialog.h"

class LStereoFormatDlg : public LDialog {
public:
  enum : int {
    kFormatList = 102,
    kHalfList = 103,
    kAlwaysBox = 104,
    kFormatChanged = 3000,
    kHalfChanged = 3001,
  };

  ~LStereoFormatDlg() override = default;

  void InitDialog() override;
  void Command(int command, int notification) override;
  bool CmOk() override;
  void CmHelp() override;

  stereoformat_t chosenFormat = kStereoFlatLeft;
  bool chosenStretch = false;
  bool rememberedHalf = false;
};

void DlgGendlgSTEREOFORMAT(LDialog& dialog, int x, int y, bool standardButtons);

// The format stored under "StereoFormatInput" (a valid 3D layout) without asking, else the
// dialog's. On Cancel the outs are still set from the dialog (format 1 when none was chosen)
// and false is returned.
bool QMOpenStereoFormatDialog(LWindow& parent, stereoformat_t& format, bool& stretch);

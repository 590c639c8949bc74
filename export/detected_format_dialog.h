// The "Detected Format" dialog: shows the picture size and frame rate found in the
// sequence among the export panel's choices, the found values added as the user's own
// entries when the lists lack them, and lets the user change either before the panel
// takes them. The values are read from the dialog after an OK.
#pragma once

#include "llib/gui/dialog.h"

class LDetectedFormatDlg : public LDialog {
public:
  // The item lists end with a null and their last item is "Custom".
  LDetectedFormatDlg(int width, int height, double frameRate, const char* const* resolutionItems,
                     const char* const* frameRateItems);

  bool Open(LWindow& parent);
  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;
  void Command(int command, int notification) override;

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  double GetFrameRate() const { return frameRate_; }

private:
  void SelectResolution(int width, int height);
  void SelectFramerate(double rate);
  void ChangeResolution(bool fromCustom);
  void ChangeFramerate();

  int width_;
  int height_;
  double frameRate_;
  int detectedWidth_;
  int detectedHeight_;
  const char* const* resolutionItems_;
  const char* const* frameRateItems_;
  // What a cancelled custom value dialog gives back.
  int resolutionIndex_ = 0;
  int framerateIndex_ = 0;
};

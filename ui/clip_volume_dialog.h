// The volume dialog of a sound clip ("Clip Volume"): a slider from silence (0) to full level
// (100), linear in gain rather than in dB, between a quiet and a loud speaker, and "Mute".
// The main window's clip-volume command applies the answer as an undo step.
#pragma once

#include "llib/gui/dialog.h"
#include "llib/media/decibel.h"

class QMClipVolumeDlg : public LDialog {
public:
  QMClipVolumeDlg(LdB<float> startGain, bool startMute) : gain(startGain), mute(startMute) {}

  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;
  void Command(int command, int notification) override;

  LdB<float> gain;
  bool mute;
};

// On OK writes both back and answers true; on Cancel changes nothing.
bool QMClipVolumeDlgOpen(LWindow& parent, LdB<float>& gain, bool& mute);

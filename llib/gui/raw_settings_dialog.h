// "Raw Encoder Options": the settings of headerless sound files (format, sample rate,
// channels) for one settings section. OK stores them as the section's defaults; Restore
// Defaults only shows the standard choice. The opener of sound files reaches it through
// the hook of the raw settings, which Install sets.
#pragma once

#include "llib/gui/dialog.h"
#include "llib/media/raw_settings.h"

class LRawSettingsDialog : public LDialog {
public:
  static constexpr int kWidth = 630;
  static constexpr int kHeight = 150;
  static constexpr int kLowestRate = 6000;
  static constexpr int kHighestRate = 196000;

  LRawSettingsDialog(LRawSettings& settings, const char* section) : settings_(settings), section_(section) {}

  // True when closed with OK. window: the owner, or none.
  bool Open(LWindow* window);
  // Makes LRawSettings::OpenSettingsDialog run this dialog.
  static void Install();

  void InitDialog() override;
  bool CmOk() override;
  void CmHelp() override;
  void Command(int command, int notification) override;

private:
  LRawSettings& settings_;
  const char* section_;
};

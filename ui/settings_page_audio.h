// The Audio page of the preferences: the playback device of the previews, stored by name.
#pragma once

#include "ui/settings_page.h"

class QMSettingsPageAudio : public QMSettingsPage {
public:
  enum : int { kDevice = 13601, kDeviceLabel = 13602 };

  const LDialog::OpenGenData& Layout() const override;
  const char* TabTitle() const override { return "Audio"; }
  const char* HelpTopic() const override { return "qmsettingspageaudio"; }
  void InitDialog() override;
  void Store() override;
};

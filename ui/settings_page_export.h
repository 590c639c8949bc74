// The Export page of the preferences: disc burning and the other export switches.
#pragma once

#include "ui/settings_page.h"

class QMSettingsPageExport : public QMSettingsPage {
public:
  enum : int {
    kBurningGroup = 16601,
    kEraseDisc = 16603,
    kVerify = 16604,
    kEject = 16605,
    kOtherGroup = 16606,
    kFadeOut = 16607,
    kLossless = 16608,
  };

  const LDialog::OpenGenData& Layout() const override;
  const char* TabTitle() const override { return "Export"; }
  const char* HelpTopic() const override { return "qmsettingspageexport"; }
  void InitDialog() override;
  void Store() override;
};

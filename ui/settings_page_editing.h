// The Editing page of the preferences: the default transition duration.
#pragma once

#include "llib/gui/decimal_input_control.h"
#include "ui/settings_page.h"

class QMSettingsPageEditing : public QMSettingsPage {
public:
  enum : int { kDurationLabel = 14602, kDuration = 14603, kDurationText = 14604 };

  const LDialog::OpenGenData& Layout() const override;
  const char* TabTitle() const override { return "Editing"; }
  const char* HelpTopic() const override { return "qmsettingspageediting"; }
  void InitDialog() override;
  bool Validate() override;
  void Store() override;

private:
  int Milliseconds() const;

  LDecimalInputControl duration_;
};

// Seconds typed in a duration box to whole milliseconds, rounded half up.
int QMSecondsToMilliseconds(double seconds);

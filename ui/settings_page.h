// QMSettingsPage: a page of the preferences sheet. Its controls are filled from the
// settings when the sheet builds it; OK first checks every page (a refusal shows a bubble
// at the offending control and stores nothing anywhere), then each page stores.
#pragma once

#include "llib/gui/property_page.h"

class QMSettingsPage : public LPropertyPage {
public:
  virtual const LDialog::OpenGenData& Layout() const = 0;
  virtual const char* TabTitle() const = 0;
  virtual const char* HelpTopic() const = 0;
  // False after the bubble at the control that holds a value the page cannot take.
  virtual bool Validate() { return true; }
  virtual void Store() {}

  bool CmOk() override {
    if (!Validate())
      return false;
    Store();
    return true;
  }
  void CmHelp() override { DisplayHelpPage(HelpTopic()); }
};

// The tip of a control, when it exists.
void QMSetControlTip(LWindow& window, int id, const char* text);

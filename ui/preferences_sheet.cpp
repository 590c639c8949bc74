/*
 * Builds the sheet from its member pages and handles both ways of closing it: CmOk stops at the
 * first page that refuses, CmCancel passes the cancel to every page.
 */
#include "ui/preferences_sheet.h"

QMPreferencesSheet::QMPreferencesSheet(QMCacheManager* cache, const QMProject* project) : disk_(cache, project) {
  // In tab order.
  pages_ = {&display_, &audio_, &media_, &editing_, &export_, &disk_, &uploads_};
  for (QMSettingsPage* page : pages_)
    AddPage(*page, page->Layout(), page->TabTitle());
}

bool QMPreferencesSheet::Run(LWindow& parent) {
  SetParent(&parent);
  return Open(parent.GetWindowRef(), "Qumara Preferences");
}

bool QMPreferencesSheet::CmOk() {
  for (size_t i = 0; i < pages_.size(); ++i) {
    if (pages_[i]->Validate())
      continue;
    // Tabs count from 1 and pages_ from 0, so a refusal by pages_[2] brings up tab 3.
    if (int(i) + 1 != GetCurrentTab()) {
      _SwitchFromTab();
      SwitchToTab(int(i) + 1);
      // The bubble belongs to the page now shown.
      pages_[i]->Validate();
    }
    return false;
  }
  return LPropertySheet::CmOk();
}

bool QMPreferencesSheet::CmCancel() {
  for (QMSettingsPage* page : pages_)
    page->CmCancel();
  return true;
}

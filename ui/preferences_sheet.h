// The preferences sheet ("Qumara Preferences"): the option pages under their tabs. OK
// checks every page before any stores, so a refusal leaves all settings as they were;
// Cancel lets each page undo what it stored while the sheet was open.
#pragma once

#include <vector>

#include "llib/gui/property_sheet.h"
#include "ui/settings_page_audio.h"
#include "ui/settings_page_disk.h"
#include "ui/settings_page_display.h"
#include "ui/settings_page_editing.h"
#include "ui/settings_page_export.h"
#include "ui/settings_page_media.h"
#include "ui/settings_page_uploads.h"

class QMPreferencesSheet : public LPropertySheet {
public:
  // The Disk page clears the unused cache files of the cache and project (none without).
  explicit QMPreferencesSheet(QMCacheManager* cache = nullptr, const QMProject* project = nullptr);

  // True when closed with OK.
  bool Run(LWindow& parent);
  bool CmOk() override;
  bool CmCancel() override;

  QMSettingsPageDisplay& Display() { return display_; }
  QMSettingsPageMedia& Media() { return media_; }
  QMSettingsPageDisk& Disk() { return disk_; }
  QMSettingsPageUploads& Uploads() { return uploads_; }
  const std::vector<QMSettingsPage*>& Pages() const { return pages_; }

private:
  QMSettingsPageDisplay display_;
  QMSettingsPageAudio audio_;
  QMSettingsPageMedia media_;
  QMSettingsPageEditing editing_;
  QMSettingsPageExport export_;
  QMSettingsPageDisk disk_;
  QMSettingsPageUploads uploads_;
  std::vector<QMSettingsPage*> pages_;
};

// The cloud sub-panel of the upload settings, one for Dropbox and one for Google Drive:
// the name the file gets in the cloud folder, the preset it is encoded with, and whether
// the account is linked ("Link Account..." signs in).
#pragma once

#include <memory>

#include "export/preset_panel.h"
#include "export/video_export_settings.h"
#include "llib/gui/embedded_window.h"
#include "llib/gui/window.h"
#include "llib/net/web_service_settings.h"

class LVideoExportFormatDetector;

class LVideoExportPanelCloud : public LEmbeddedWindow {
public:
  enum : int {
    kFileNameLabel = 11901,
    kFileName = 11902,
    kLink = 11903,
    kLinkState = 11904,
  };

  // serviceType: the export type, kLExportDropbox or kLExportGoogleDrive.
  LVideoExportPanelCloud(const LVideoExportSettings::tagUpload::tagCloud& settings, bool flag,
                         LVideoExportFormatDetector* detector, int serviceType);
  ~LVideoExportPanelCloud() override;

  // Asks the service under "Checking Account" and shows "Linked" or "Not linked".
  void CheckCloudLinked();
  bool IsLinkChecked() const { return linkChecked_; }
  bool IsLinked() const { return linked_; }
  // A file name and a preset, and a linked account; the output file name gets the
  // preset's extension. False, with a popup at the control, leaves the record as it was.
  bool SaveSettings(LVideoExportSettings::tagUpload::tagCloud& settings);

  LPresetPanelBase* GetPresetPanel() const { return presetPanel_.get(); }
  LWebServiceKind GetServiceKind() const { return kind_; }

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;

private:
  platform::ui::Window* Parent();

  LVideoExportSettings::tagUpload::tagCloud settings_;
  LVideoExportFormatDetector* detector_;
  LWebServiceKind kind_;
  std::unique_ptr<LPresetPanelComputer> presetPanel_;
  bool linkChecked_ = false;
  bool linked_ = false;
  LToolTip tips_;
};

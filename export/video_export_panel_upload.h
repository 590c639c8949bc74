// The panel of the wizard's "Choose Upload Settings" page: one sub-panel per web service,
// of which the one of the export type is shown. Accepting it picks the file that the
// export renders before uploading (a fresh name in the user's cache folder, deleted again
// after the upload) and lets the shown sub-panel store its settings.
#pragma once

#include "export/video_export_panel_cloud.h"
#include "export/video_export_panel_facebook.h"
#include "export/video_export_panel_flickr.h"
#include "export/video_export_panel_youtube.h"
#include "export/video_export_settings.h"
#include "llib/gui/cool_button_container.h"
#include "llib/gui/embedded_window.h"

class LVideoExportFormatDetector;

class LVideoExportPanelUpload : public LEmbeddedWindow, public LCoolButtonContainer {
public:
  enum : int {
    kShowYoutube = 11500,
    kShowFacebook = 11501,
    kShowFlickr = 11502,
    kShowDropbox = 11503,
    kShowGoogleDrive = 11504,
  };

  LVideoExportPanelUpload(int exportType, const LVideoExportSettings::tagUpload& settings, bool flag,
                          LVideoExportFormatDetector* detector);
  ~LVideoExportPanelUpload() override;

  // The upload file and the shown sub-panel's settings into the record; the sub-panel's
  // answer. The upload file is chosen also when the sub-panel refused.
  bool SaveSettings(LVideoExportSettings::tagUpload& settings);
  void EvShow(LWindow* window);

  LVideoExportPanelYoutube& GetYoutubePanel() { return youtube_; }
  LVideoExportPanelFacebook& GetFacebookPanel() { return facebook_; }
  LVideoExportPanelFlickr& GetFlickrPanel() { return flickr_; }
  LVideoExportPanelCloud& GetDropboxPanel() { return dropbox_; }
  LVideoExportPanelCloud& GetGoogleDrivePanel() { return googleDrive_; }
  // The one sub-panel shown, or null.
  LEmbeddedWindow* GetShownPanel();

  void InitDialog() override;
  void DestroyDialog() override;
  void Command(int command, int notification) override;
  void LayoutControls(int x, int y, int width, int height) override;

private:
  LEmbeddedWindow* panels_[5];
  int exportType_;
  LVideoExportSettings::tagUpload settings_;
  LVideoExportPanelYoutube youtube_;
  LVideoExportPanelFacebook facebook_;
  LVideoExportPanelFlickr flickr_;
  LVideoExportPanelCloud dropbox_;
  LVideoExportPanelCloud googleDrive_;
  bool embedded_ = false;
  int shown_ = -1;  // index into panels_
};

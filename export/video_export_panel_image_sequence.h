// The image sequence panel of the wizard's "Choose File Settings" page: the folder the
// numbered pictures go into (a destination and the image folder's name), JPEG or PNG, the
// JPEG quality and the picture size. It edits a copy of the record's image sequence
// settings and writes it back only from SaveSettings.
#pragma once

#include "export/video_export_settings.h"
#include "llib/gui/embedded_window.h"

class LVideoExportFormatDetector;

class LVideoExportPanelImageSequence : public LEmbeddedWindow {
public:
  enum : int {
    kFormatLabel = 1001,
    kFormat = 1002,
    kQualityLabel = 1003,
    kQuality = 1004,
    kResolutionLabel = 1005,
    kResolution = 1006,
    kDestinationLabel = 1007,
    kDestination = 1008,
    kBrowse = 1009,
    kResolutionChosen = 1010,
    kDetect = 1011,
    kFolderLabel = 1012,
    kFolderName = 1013,
  };

  LVideoExportPanelImageSequence(const LVideoExportSettings::tagImageSequence& settings,
                                 LVideoExportFormatDetector* detector)
      : detector_(detector), settings_(settings) {}

  // Asks before writing into a folder that holds files, and makes a missing one; false,
  // with the record untouched, when the user cancels or the folder is refused.
  bool SaveSettings(LVideoExportSettings::tagImageSequence& settings);
  void SetResolution(int width, int height);
  void AddCustomResolution(int width, int height);
  bool IsCustomSelected(int id);

  void InitDialog() override;
  void Command(int command, int notification) override;
  void EnableControls() override;
  void LayoutControls(int x, int y, int width, int height) override;

private:
  // The image folder the fields name; false, with the popup, when they name none.
  bool ReadFolder(LFilePathBuffer& out);

  LVideoExportFormatDetector* detector_;
  LVideoExportSettings::tagImageSequence settings_;
};

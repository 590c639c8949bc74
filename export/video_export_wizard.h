// QMVideoExportWizard: the modal "Export Video" wizard in which the user chooses what a
// sequence is exported to and sets that export up. It edits the caller's export settings
// in place and neither exports nor saves: true means the user finished through its last
// step, and the caller then saves the settings and runs the export.
#pragma once

#include "export/video_export_settings.h"
#include "platform/ui/window.h"

class LVideoExportFormatDetector;

class QMVideoExportWizard {
public:
  // From the export type page; detector may be null.
  static bool Open(platform::ui::Window* parent, LVideoExportSettings& settings,
                   LVideoExportFormatDetector* detector);
  // Only the settings page of the type. A type of 0 to 13 that this build does not offer
  // opens nothing and answers false; any other number finishes at once.
  static bool Open(platform::ui::Window* parent, LVideoExportSettings& settings,
                   LVideoExportFormatDetector* detector, int type);
  // The exports this build makes: movie and data discs, files, portable-device files, 3D
  // files, image sequences and the uploads to the web services that are set up.
  static bool IsExportTypeOffered(int type);
};

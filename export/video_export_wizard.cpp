/*
 * Builds the wizard for one run as a local object, adds its pages, shows it and hands back its
 * answer. The pages share one data object that works on the caller's settings, so choices reach
 * those settings while the wizard is still open. One way in adds every page and starts from the
 * export type; the other sets the type itself and adds just its settings page and the create page.
 */
#include "export/video_export_wizard.h"

#include "export/video_export_process_data.h"
#include "export/video_export_wizard_pages.h"

namespace {

constexpr const char* kCaption = "Export Video";

// One run's wizard with all its pages, in the order the history is matched against.
struct Run {
  // Members are built in the order they are declared, not in the order of this list. The pages are
  // given data here, so data must stay declared above them.
  Run(LVideoExportSettings& settings, LVideoExportFormatDetector* detector)
      : data(settings, detector),
        exportType(data),
        fileType(data),
        discType(data),
        discDataType(data),
        uploadType(data),
        discSettings(data),
        videoFileSettings(data),
        uploadSettings(data),
        create(data) {}

  void Add(QMVideoExportWizardPage& page, const char* title) {
    wizard.AddPage(page, title, "", 300, 200, false);
  }

  // Destruction runs in reverse: the pages go first, then data, then the wizard.
  LWizard wizard;
  QMVideoExportWizardData data;
  QMVideoExportWizardPageExportType exportType;
  QMVideoExportWizardPageFileType fileType;
  QMVideoExportWizardPageDiscType discType;
  QMVideoExportWizardPageDiscDataType discDataType;
  QMVideoExportWizardPageUploadType uploadType;
  QMVideoExportWizardPageDiscSettings discSettings;
  QMVideoExportWizardPageVideoFileSettings videoFileSettings;
  QMVideoExportWizardPageUploadSettings uploadSettings;
  QMVideoExportWizardPageCreate create;
};

}  // namespace

bool QMVideoExportWizard::IsExportTypeOffered(int type) {
  if (type == kLExportDVDMovieDisc || type == kLExportBlurayMovieDisc || type == kLExportDVDDataDisc ||
      type == kLExportBlurayDataDisc)
    return true;
  // File exports need no web service. What remains is asked of the upload services, which answer
  // false for a number that is no upload type, such as 7 or 14.
  return type == kLExportComputerFile || type == kLExportPortableFile ||
         type == kLExportImageSequence || type == kLExportStereoscopicFile || LVideoExportIsUploadSetUp(type);
}

bool QMVideoExportWizard::Open(platform::ui::Window* parent, LVideoExportSettings& settings,
                               LVideoExportFormatDetector* detector) {
  Run run(settings, detector);
  // Nothing is pushed here, since the history already starts with the export type page.
  run.Add(run.exportType, "Select Export Type");
  run.Add(run.fileType, "Select File Type");
  run.Add(run.discType, "Select Disc Type");
  run.Add(run.discDataType, "Select Disc Data Type");
  run.Add(run.uploadType, "Select Upload Location");
  run.Add(run.discSettings, "Choose Disc Settings");
  run.Add(run.videoFileSettings, "Choose File Settings");
  run.Add(run.uploadSettings, "Choose Upload Settings");
  run.Add(run.create, "");
  return run.wizard.Open(parent, kCaption);
}

bool QMVideoExportWizard::Open(platform::ui::Window* parent, LVideoExportSettings& settings,
                               LVideoExportFormatDetector* detector, int type) {
  const int page = QMVideoExportWizardSettingsPageOf(type);
  // A number without a settings page, such as 99, gives page 0 and passes, leaving only the create
  // page. Type 5 gives page 11 and is refused here unless its service is set up.
  if (page != 0 && !IsExportTypeOffered(type)) return false;
  Run run(settings, detector);
  // Set after the check, so a refused type leaves the caller's settings unchanged, and before
  // Open, because the settings pages read it when they are activated.
  settings.Type = type;
  struct {
    int id;
    QMVideoExportWizardPage* page;
    const char* title;
  } const pages[] = {
      {kQMWizardPageDiscSettings, &run.discSettings, "Choose Disc Settings"},
      {kQMWizardPageVideoFileSettings, &run.videoFileSettings, "Choose File Settings"},
      {kQMWizardPageUploadSettings, &run.uploadSettings, "Choose Upload Settings"}};
  for (const auto& entry : pages) {
    if (entry.id != page) continue;
    run.Add(*entry.page, entry.title);
    // The history must end at the page being shown. For type 2 it becomes 1, 9, the 1 coming from
    // its constructor.
    run.data.history.Push(page);
  }
  run.Add(run.create, "");
  return run.wizard.Open(parent, kCaption);
}

// The export wizard's state and routing, apart from its windows: the page identifiers, the
// command-link buttons of the selection pages, the page history that decides which page
// shows, and what choosing a button or accepting a selection page does to the history
// and to the export type of the settings being edited.
#pragma once

#include "export/video_export_settings.h"

class LVideoExportFormatDetector;

enum QMVideoExportWizardPageID : int {
  kQMWizardPageExportType = 1,
  kQMWizardPageFileType = 2,
  kQMWizardPageDiscType = 3,
  kQMWizardPageDiscDataType = 4,
  kQMWizardPageUploadType = 5,
  kQMWizardPageDiscSettings = 6,
  kQMWizardPageVideoFileSettings = 9,
  kQMWizardPageUploadSettings = 11,
  kQMWizardPageCreate = 12,
};

// One command-link button of a selection page. The export type it sets is type after a
// DVD choice (type 1) and otherType after any other; -1 leaves the type as it is.
struct QMVideoExportWizardButton {
  int page;
  int id;
  const char* title;
  const char* description;
  int icon;
  int nextPage;
  int type;
  int otherType;
};

// Every button in page order, each page's in the order shown.
extern const QMVideoExportWizardButton kQMVideoExportWizardButtons[];
extern const int kQMVideoExportWizardButtonCount;
// Null for an id no button has.
const QMVideoExportWizardButton* QMVideoExportWizardFindButton(int id);
bool QMVideoExportWizardIsSelectionPage(int page);
// Whether the button ends, perhaps through later selection pages, at a type offered.
bool QMVideoExportWizardButtonLeadsTo(const QMVideoExportWizardButton& button,
                                      bool (*offered)(int type));

// The settings page of the direct wizard for the export type; 0 for a type without one.
int QMVideoExportWizardSettingsPageOf(int type);

// The pages the user came through, the current one last.
class QMVideoExportWizardHistory {
public:
  static constexpr int kMaxEntries = 30;
  QMVideoExportWizardHistory() { Push(kQMWizardPageExportType); }
  // False, and nothing added, when the history is full.
  bool Push(int page);
  // The first entry always stays.
  void Pop();
  int Last() const { return ids_[count_ - 1]; }
  int GetCount() const { return count_; }
  int Get(int index) const { return ids_[index]; }

private:
  int ids_[kMaxEntries] = {};
  int count_ = 0;
};

class QMVideoExportWizardData {
public:
  QMVideoExportWizardData(LVideoExportSettings& settings, LVideoExportFormatDetector* detector)
      : settings(settings), detector(detector) {}

  // A click on the button: its next page joins the history and its type is set. False for
  // a button of another page than the current one, or a full history.
  bool Choose(int buttonId);
  // The acceptance of a selection page: when the page is still the current one (no button
  // was chosen), its default next page and type.
  void AcceptSelection(int page);

  LVideoExportSettings& settings;
  LVideoExportFormatDetector* detector;
  QMVideoExportWizardHistory history;
};

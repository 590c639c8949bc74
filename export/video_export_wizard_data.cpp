/*
 * Holds the wizard's routes as two tables, one of buttons and one of defaults, with the code that
 * follows them. A chosen button or an accepted page has its row looked up, its next page pushed
 * onto the history and, if that worked, its export type set. The type doubles as the memory of the
 * disc choice: DVD or Blu-ray is stored as a data disc type and consulted again when movie or data
 * disc is picked.
 */
#include "export/video_export_wizard_data.h"

namespace {

// Must differ from every export type, and 0 is one of them: the DVD movie disc.
constexpr int kKeep = -1;

// Next page and type of a selection page accepted without a button choice.
struct Default {
  int page;
  int nextPage;
  int type;
  int otherType;
};
// Having a row here is also what makes a page a selection page. The defaults build on each other:
// the disc type page sets a DVD data disc, type 1, and the next page then turns it into a DVD
// movie disc, type 0.
constexpr Default kDefaults[] = {
    {kQMWizardPageExportType, kQMWizardPageFileType, kKeep, kKeep},
    {kQMWizardPageFileType, kQMWizardPageVideoFileSettings, kLExportComputerFile,
     kLExportComputerFile},
    {kQMWizardPageDiscType, kQMWizardPageDiscDataType, kLExportDVDDataDisc, kLExportDVDDataDisc},
    {kQMWizardPageDiscDataType, kQMWizardPageDiscSettings, kLExportDVDMovieDisc,
     kLExportBlurayMovieDisc},
    {kQMWizardPageUploadType, kQMWizardPageUploadSettings, kKeep, kKeep},
};

// The current type picks the column. For the pair 0 and 10, a current type of 1 gives 0 and a
// current type of 11 gives 10; if the picked value is kKeep, the current type comes back.
int TypeAfter(int current, int type, int otherType) {
  const int chosen = current == kLExportDVDDataDisc ? type : otherType;
  return chosen == kKeep ? current : chosen;
}

}  // namespace

// The last two numbers differ only on page 4, where the result depends on the disc chosen before.
// Ids must be unique, because the lookup returns the first match. Movie Disc stands before Data
// Disc despite its higher id, as row order is display order.
const QMVideoExportWizardButton kQMVideoExportWizardButtons[] = {
    {1, 1000, "File", "Export to a file on your computer", 555, 2, kKeep, kKeep},
    {1, 1001, "Disc", "Export to a DVD or Blu-ray", 556, 3, kKeep, kKeep},
    {1, 1002, "Upload", "Upload to YouTube, Facebook, Flickr, Google Drive or Dropbox", 557, 5,
     kKeep, kKeep},
    {2, 1100, "Video File", "Export to a video file", 558, 9, 2, 2},
    {2, 1101, "Portable Device",
     "Export to a video file to be played by a specific portable device", 559, 9, 3, 3},
    {2, 1102, "3D Video File", "Export to a 3D video file", 560, 9, 6, 6},
    {2, 1103, "Image Sequence", "Export to a sequence of image files", 561, 9, 4, 4},
    {3, 1200, "DVD", "Export to a DVD disc", 562, 4, 1, 1},
    {3, 1201, "Blu-ray", "Export to a Blu-ray disc", 563, 4, 11, 11},
    {4, 1301, "Movie Disc", "A movie disc is playable in standalone DVD and Blu-ray players", 565,
     6, 0, 10},
    {4, 1300, "Data Disc", "A data disc just contains a video file", 564, 6, 1, 11},
    {5, 1400, "YouTube", "Export a video to YouTube", 566, 11, 5, 5},
    {5, 1401, "Facebook", "Export a video to Facebook", 567, 11, 8, 8},
    {5, 1402, "Flickr", "Export a video to Flickr", 568, 11, 9, 9},
    {5, 1403, "Google Drive", "Export a video to Google Drive", 569, 11, 13, 13},
    {5, 1404, "Dropbox", "Export a video to Dropbox", 570, 11, 12, 12},
};
const int kQMVideoExportWizardButtonCount =
    int(sizeof kQMVideoExportWizardButtons / sizeof *kQMVideoExportWizardButtons);

const QMVideoExportWizardButton* QMVideoExportWizardFindButton(int id) {
  for (const QMVideoExportWizardButton& button : kQMVideoExportWizardButtons) {
    if (button.id == id) return &button;
  }
  return nullptr;
}

bool QMVideoExportWizardIsSelectionPage(int page) {
  for (const Default& entry : kDefaults) {
    if (entry.page == page) return true;
  }
  return false;
}

bool QMVideoExportWizardButtonLeadsTo(const QMVideoExportWizardButton& button,
                                      bool (*offered)(int type)) {
  // The button ends the selection, so its own types decide. Either one is enough, because the disc
  // chosen earlier is not known here: Movie Disc counts if type 0 or type 10 is offered.
  if (!QMVideoExportWizardIsSelectionPage(button.nextPage))
    return (button.type != kKeep && offered(button.type)) ||
           (button.otherType != kKeep && offered(button.otherType));
  // The recursion ends because the rows only lead to higher page numbers, as in 1, 3, 4, 6 for a
  // disc. A row leading back to an earlier selection page could make it endless.
  for (const QMVideoExportWizardButton& next : kQMVideoExportWizardButtons) {
    if (next.page == button.nextPage && QMVideoExportWizardButtonLeadsTo(next, offered))
      return true;
  }
  return false;
}

int QMVideoExportWizardSettingsPageOf(int type) {
  switch (type) {
    case kLExportDVDMovieDisc:
    case kLExportDVDDataDisc:
    case kLExportBlurayMovieDisc:
    case kLExportBlurayDataDisc:
      return kQMWizardPageDiscSettings;
    case kLExportComputerFile:
    case kLExportPortableFile:
    case kLExportImageSequence:
    case kLExportStereoscopicFile:
      return kQMWizardPageVideoFileSettings;
    case kLExportYouTube:
    case kLExportFacebook:
    case kLExportFlickr:
    case kLExportDropbox:
    case kLExportGoogleDrive:
      return kQMWizardPageUploadSettings;
    default:
      // No page has the id 0, so it can stand for none.
      return 0;
  }
}

bool QMVideoExportWizardHistory::Push(int page) {
  if (count_ >= kMaxEntries) return false;
  ids_[count_++] = page;
  return true;
}

void QMVideoExportWizardHistory::Pop() {
  // Keeping one entry means that Last always has something to read.
  if (count_ > 1) --count_;
}

bool QMVideoExportWizardData::Choose(int buttonId) {
  const QMVideoExportWizardButton* button = QMVideoExportWizardFindButton(buttonId);
  // The push comes last in the condition, so it happens only for a button of the current page, and
  // a full history leaves the type unchanged.
  if (button == nullptr || button->page != history.Last() || !history.Push(button->nextPage))
    return false;
  settings.Type = TypeAfter(settings.Type, button->type, button->otherType);
  return true;
}

void QMVideoExportWizardData::AcceptSelection(int page) {
  // After a button choice the history already ends at the next page. Without this test the default
  // would be pushed on top of that choice.
  if (history.Last() != page) return;
  for (const Default& entry : kDefaults) {
    // Each page has a single row, so at most one entry is pushed although the loop runs on.
    if (entry.page == page && history.Push(entry.nextPage))
      settings.Type = TypeAfter(settings.Type, entry.type, entry.otherType);
  }
}

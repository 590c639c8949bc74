/*
 * Shows the wizard's pages and ties them to the shared routing data. Selection pages make their
 * buttons from the button table and turn a click into a history entry and a step of the wizard.
 * Settings pages build a panel for the current export type when activated, save it when accepted
 * and then push the create page, which finishes the wizard. The history must end at the page on
 * show, so a page that is left without having been accepted takes its entry away again.
 */
#include "export/video_export_wizard_pages.h"

#include <cstdio>
#include <strings.h>

#include "export/video_export_wizard.h"
#include "llib/disc/iso9660_name.h"

// ---- Every page ----

void QMVideoExportWizardPage::AddMenuButton(int id, const char* title, const char* description,
                                            int icon) {
  char text[600];
  snprintf(text, sizeof text, "%s - %s", title, description);
  AddButtonIconText(id, text, false, 0, 0, GetCommandLinkWidthPixels(), kButtonHeight);
  SetButtonImageIcon(id, icon);
  CoolButtonContainerAdd(id);
}

int QMVideoExportWizardPage::GetCommandLinkWidthPixels() {
  RECT rect;
  GetClientRect(rect);
  // The right edge counts as part of the area, hence the + 1: edges 0 and 399 make 400 pixels, and
  // the button gets 360. Multiplying before dividing keeps the integer result exact to the pixel.
  return (rect.right - rect.left + 1) * 9 / 10;
}

void QMVideoExportWizardPage::Deactivate() {
  // When the page was accepted, the last entry is already the next page's, and removing it would
  // undo the step. Otherwise the last entry is this page's own.
  if (!leavingForward_) data_.history.Pop();
}

bool QMVideoExportWizardPage::CmOk() {
  leavingForward_ = true;
  // A page that stays is left with Back later, which must take its entry away.
  if (!Accept()) leavingForward_ = false;
  // The flag is both the answer given here and what Deactivate goes by later.
  return leavingForward_;
}

// ---- Selection pages ----

void QMVideoExportWizardPageSelection::InitDialog() {
  CoolButtonContainerInit(*this);
  // Room for eight is enough for the present table, whose fullest page, the upload page, has five
  // buttons. A ninth would not be shown.
  int shown[8], count = 0;
  for (int i = 0; i < kQMVideoExportWizardButtonCount && count < 8; ++i) {
    const QMVideoExportWizardButton& button = kQMVideoExportWizardButtons[i];
    // A button that leads to no offered export gets no control at all, which is why Activate has
    // to look for the handle before it sets the focus.
    if (button.page == id_ &&
        QMVideoExportWizardButtonLeadsTo(button, QMVideoExportWizard::IsExportTypeOffered))
      shown[count++] = i;
  }
  RECT rect;
  GetClientRect(rect);
  const int width = GetCommandLinkWidthPixels();
  const int left = rect.left + (rect.right - rect.left + 1 - width) / 2;
  // Centres the column. The last button adds its height instead of a whole step, so three buttons
  // take two steps and one height. This needs the final count, so the buttons are filtered before
  // they are placed.
  int top =
      rect.top + (rect.bottom - rect.top + 1 - ((count - 1) * kButtonStep + kButtonHeight)) / 2;
  for (int i = 0; i < count; ++i, top += kButtonStep) {
    const QMVideoExportWizardButton& button = kQMVideoExportWizardButtons[shown[i]];
    // Creates the control that the next call then places by its id.
    AddMenuButton(button.id, button.title, button.description, button.icon);
    MoveControlPixels(button.id, left, top, width, kButtonHeight);
  }
}

void QMVideoExportWizardPageSelection::Activate() {
  QMVideoExportWizardPage::Activate();
  // A click on one of the buttons moves the wizard on, so this page does without Next.
  if (GetWizard() != nullptr) GetWizard()->ShowNextButton(false);
  // The first choice, not the wizard's Cancel, has the focus: Space or Return takes it, Tab
  // goes down the column.
  for (int i = 0; i < kQMVideoExportWizardButtonCount; ++i) {
    const int id = kQMVideoExportWizardButtons[i].id;
    if (kQMVideoExportWizardButtons[i].page == id_ && FindControlHandle(id) != nullptr) {
      SetFocus(id);
      break;
    }
  }
}

void QMVideoExportWizardPageSelection::Command(int command, int notification) {
  (void)notification;
  const QMVideoExportWizardButton* button = QMVideoExportWizardFindButton(command);
  // Commands that are not from this page's buttons are ignored. The wizard is checked before
  // Choose, so the history cannot move on when there is no wizard to follow it.
  if (button == nullptr || button->page != id_ || GetWizard() == nullptr) return;
  if (data_.Choose(command)) GetWizard()->NextOrFinish();
}

// This page never refuses. After a click the history already ends at the next page and
// AcceptSelection does nothing; if the page is still the current one, its default applies.
bool QMVideoExportWizardPageSelection::Accept() {
  data_.AcceptSelection(id_);
  return true;
}

// ---- The file settings page ----

QMVideoExportWizardPageVideoFileSettings::~QMVideoExportWizardPageVideoFileSettings() {
  DestroyPanels();
}

// The window is destroyed while its object still exists, and the object is released afterwards.
// With no panel this does nothing, so the destructor can follow DestroyDialog.
void QMVideoExportWizardPageVideoFileSettings::DestroyPanels() {
  if (LEmbeddedWindow* panel = GetPanel()) panel->Destroy();
  computer_.reset();
  portable_.reset();
  stereoscopic_.reset();
  imageSequence_.reset();
}

void QMVideoExportWizardPageVideoFileSettings::DestroyDialog() { DestroyPanels(); }

// At most one of the four panels exists, because Activate clears them before it makes one. The
// image sequence panel is looked up here since GetFilePanel covers the other three. Null when
// there is none.
LEmbeddedWindow* QMVideoExportWizardPageVideoFileSettings::GetPanel() const {
  if (imageSequence_) return imageSequence_.get();
  return GetFilePanel();
}

LVideoExportPanelBase* QMVideoExportWizardPageVideoFileSettings::GetFilePanel() const {
  if (computer_) return computer_.get();
  if (portable_) return portable_.get();
  return stereoscopic_.get();
}

void QMVideoExportWizardPageVideoFileSettings::Activate() {
  QMVideoExportWizardPage::Activate();
  LWizard* wizard = GetWizard();
  if (wizard != nullptr) wizard->ShowNextButton(false);
  // The user may have gone back and chosen another file type, so the panel of the last visit must
  // not stay beside the new one.
  DestroyPanels();
  LVideoExportSettings& settings = data_.settings;
  switch (settings.Type) {
    case kLExportComputerFile:
      computer_ = std::make_unique<LVideoExportPanelComputer>(
          "ComputerPresets", settings.Computer.FilePath, data_.detector);
      break;
    case kLExportPortableFile:
      portable_ = std::make_unique<LVideoExportPanelPortable>(
          "PortablePresets", settings.Portable.FilePath, data_.detector);
      break;
    case kLExportImageSequence:
      imageSequence_ =
          std::make_unique<LVideoExportPanelImageSequence>(settings.ImageSequence, data_.detector);
      break;
    case kLExportStereoscopicFile:
      stereoscopic_ = std::make_unique<LVideoExportPanelStereoscopic>(
          "StereoscopicPresets", settings.Stereoscopic, data_.detector);
      break;
    default:
      break;
  }
  if (LEmbeddedWindow* panel = GetPanel()) {
    RECT rect;
    GetClientRect(rect);
    panel->Init(*this);
    panel->MovePixels(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
    // These two panels were built with just a path, so their preset is set here. The other two
    // were given their whole settings when they were made.
    if (computer_) computer_->SetActivePreset(settings.Computer.Preset);
    if (portable_) portable_->SetActivePreset(settings.Portable.Preset);
  }
  if (wizard != nullptr) wizard->SetNextText("Create");
}

bool QMVideoExportWizardPageVideoFileSettings::Accept() {
  LVideoExportSettings& settings = data_.settings;
  // Just the panel that exists is asked to save, into the settings of its own type. A refusal
  // returns before the push, so the history still ends at this page.
  if (computer_ && !computer_->SaveSettings(settings.Computer)) return false;
  if (portable_ && !portable_->SaveSettings(settings.Portable)) return false;
  if (stereoscopic_ && !stereoscopic_->SaveSettings(settings.Stereoscopic)) return false;
  if (imageSequence_ && !imageSequence_->SaveSettings(settings.ImageSequence)) return false;
  // A full history makes the push fail, and the page then stays as it does after a failed save.
  return data_.history.Push(kQMWizardPageCreate);
}

// ---- The upload settings page ----

QMVideoExportWizardPageUploadSettings::~QMVideoExportWizardPageUploadSettings() { DestroyPanel(); }

void QMVideoExportWizardPageUploadSettings::DestroyPanel() {
  if (panel_) panel_->Destroy();
  panel_.reset();
}

void QMVideoExportWizardPageUploadSettings::DestroyDialog() { DestroyPanel(); }

void QMVideoExportWizardPageUploadSettings::Activate() {
  QMVideoExportWizardPage::Activate();
  LWizard* wizard = GetWizard();
  if (wizard != nullptr) wizard->ShowNextButton(false);
  // The panel is made for one upload type, and settings.Type may be a different one after the user
  // went back.
  DestroyPanel();
  LVideoExportSettings& settings = data_.settings;
  panel_ = std::make_unique<LVideoExportPanelUpload>(settings.Type, settings.Upload, false, data_.detector);
  RECT rect;
  GetClientRect(rect);
  panel_->Init(*this);
  panel_->MovePixels(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
  if (settings.Type == kLExportYouTube) panel_->EvShow(this);
  if (wizard != nullptr) wizard->SetNextText("Create");
}

bool QMVideoExportWizardPageUploadSettings::Accept() {
  // Without a panel this page refuses, unlike the file settings page, which goes on when it has
  // none.
  if (!panel_ || !panel_->SaveSettings(data_.settings.Upload)) return false;
  return data_.history.Push(kQMWizardPageCreate);
}

// ---- The disc settings page ----

QMVideoExportWizardPageDiscSettings::~QMVideoExportWizardPageDiscSettings() { DestroyPanel(); }

void QMVideoExportWizardPageDiscSettings::DestroyPanel() {
  if (panel_) panel_->Destroy();
  panel_.reset();
}

void QMVideoExportWizardPageDiscSettings::DestroyDialog() { DestroyPanel(); }

void QMVideoExportWizardPageDiscSettings::Activate() {
  QMVideoExportWizardPage::Activate();
  LWizard* wizard = GetWizard();
  if (wizard != nullptr) wizard->ShowNextButton(false);
  // Going back can change the disc type, and the panel is built for a single type.
  DestroyPanel();
  LVideoExportSettings& settings = data_.settings;
  panel_ = std::make_unique<LVideoExportPanelDisc>(
      settings.Type == kLExportDVDDataDisc ? "DVDDataDiscPresets" : "BlurayDataDiscPresets", settings.Disc,
      settings.Type, data_.detector);
  RECT rect;
  GetClientRect(rect);
  panel_->Init(*this);
  panel_->MovePixels(rect.left, rect.top, rect.right - rect.left + 1, rect.bottom - rect.top + 1);
  panel_->SetActivePreset(settings.Disc.DataPreset);
  panel_->ScanForDrives();
  if (wizard != nullptr) wizard->SetNextText("Create");
}

bool QMVideoExportWizardPageDiscSettings::IsMovieDiscNameValid(const char* name) {
  char held[260];
  // The name is converted to its disc form and compared with what was typed. Anything the
  // conversion replaces or drops makes the name invalid, while a change of case does not: film
  // held as FILM still matches.
  LCopyToISO9660(held, name, sizeof held, true, true);
  return strcasecmp(held, name) == 0;
}

bool QMVideoExportWizardPageDiscSettings::Accept() {
  LVideoExportSettings& settings = data_.settings;
  if (!panel_ || !panel_->SaveSettings(settings.Disc)) return false;
  const int type = settings.Type;
  // Data discs are not checked. The name is read from the settings, so this has to come after
  // SaveSettings; a refused name is therefore already stored there, but the create page is not
  // pushed.
  if ((type == kLExportDVDMovieDisc || type == kLExportBlurayMovieDisc) && !IsMovieDiscNameValid(settings.Disc.Name)) {
    PopupBoxError(
        "Your disc name contains invalid characters.\nYou can only use Latin characters for the DVD name.\nPlease "
        "choose another name for your disc.");
    return false;
  }
  return data_.history.Push(kQMWizardPageCreate);
}

// ---- The create page ----

void QMVideoExportWizardPageCreate::Activate() {
  QMVideoExportWizardPage::Activate();
  LWizard* wizard = GetWizard();
  // With no wizard there is nothing to finish.
  if (wizard == nullptr) return;
  wizard->EnableFinishOnly();
  // This page asks nothing of the user: showing it ends the wizard. That is why the settings pages
  // push it only once their save has succeeded.
  wizard->Finish();
}

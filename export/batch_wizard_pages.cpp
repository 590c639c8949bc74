/*
 * Carries a batch edit through its steps: choosing inputs, loading a saved batch, transforms,
 * output settings, the run and its end. The pages share data_: CmOk writes the controls into it,
 * and the transforms and output pages fill their controls from it again in Activate. A CmOk that
 * returns false refuses the step, so checks come before anything is stored. The run leaves its
 * result in data_, and the last page chooses its title and check boxes by it. InitDialog has to
 * make the controls before the other methods use them, which the made_ flags guard.
 */
#include "export/batch_wizard_pages.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <strings.h>
#include <utility>

#include "export/batch_conversion.h"
#include "llib/gen/formatter.h"
#include "llib/gui/alert.h"
#include "llib/gui/alert_with_check_box.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/list_view.h"
#include "llib/gui/process_dialog.h"
#include "llib/gui/window_codes.h"
#include "llib/media/video_output_settings.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "project/loadable_files.h"

// A description and its patterns, each ended by a zero. The written zero at the end and the
// literal's own one together close the list, so keep the last \0 when adding patterns.
const char kQMBatchVideoFilesFilter[] =
    "Video Files\0"
    "*.264;*.3g2;*.3gp;*.3gpp;*.asf;*.asx;*.avi;*.bik;*.dat;*.dav;*.div;*.divx;*.dv;*.dvr-ms;*.evo;*.f4v;*.flc;"
    "*.flv;*.gif;*.k3g;*.kmv;*.m1v;*.m2p;*.m2t;*.m2ts;*.m2v;*.m4v;*.mjpeg;*.mkv;*.mod;*.moov;*.mov;*.mp4;*.mp4v;"
    "*.mpe;*.mpeg;*.mpg;*.mqv;*.mts;*.mtv;*.mxf;*.nsv;*.nut;*.ogg;*.ogm;*.ogv;*.rm;*.rmvb;*.rv;*.swf;*.thp;*.tod;"
    "*.ts;*.ts4;*.vob;*.vro;*.webm;*.wmv;*.wtv;*.xmv;*.xvid;\0";
const char kQMBatchFilesFilter[] = "Qumara Batch Files (.qmb)\0*.qmb\0";

namespace {

constexpr const char* kSettingsSection = "Settings";
constexpr const char* kFolderKey = "AddMediaFilesDefaultFolder";
constexpr const char* kNone = "None";

// The entry with the null name marks the end of the columns.
const LVColDynamicGlobal kFilesColumns[] = {{"Files", 30, 0, true}, {nullptr, 0, 0, false}};

// Finds the folder a browse dialog opens in: the one remembered from the last browse, else the
// user's video folder, else an empty path.
void BrowseStart(LFilePathBuffer& folder) {
  LFilePathBuffer movies{};
  if (!LFile::GetUserVideoFolder(movies)) movies[0] = 0;
  // The video folder is passed as the default and also copied here, which covers a failed read as
  // well as a stored but empty setting.
  if (!LUserSettingGetText(kSettingsSection, kFolderKey, movies, folder, sizeof folder) || !folder[0])
    std::memcpy(folder, movies, sizeof movies);
}

// Called only after the user has chosen, so a cancelled dialog leaves the remembered folder alone.
// All the browse methods share this one setting.
void BrowseEnded(const LFilePathBuffer& folder) { LUserSettingSetString(kSettingsSection, kFolderKey, folder); }

// An empty field counts the same as the word None in upper or lower case, so clearing a path field
// and leaving it at None mean the same.
bool IsNone(const char* text) { return text[0] == 0 || strcasecmp(text, kNone) == 0; }

// The text goes in as an argument, not as the format, so a percent sign in it is copied as it is.
void Copy(char* out, size_t size, const char* text) { tplsnprintf(out, size, "%s", text); }

// The file part of a path, extension included.
std::string FileOf(const char* path) {
  // Falls back to the whole path when no file part can be taken from it, so a row is never left
  // blank for that reason.
  LFilePathBuffer name;
  return LFile::_GetFileFromPath(name, path) ? name : path;
}

// A copy-protected ".vob" tells the user why it is refused, over the page.
class PageVideoFiles : public QMLoadableVideoServices {
public:
  explicit PageVideoFiles(LWindow& window) : window_(window) {}
  void DisplayOkError(const char* text, const char* title, const char* button) override {
    LAlertWithButtonText::DisplayOkError(window_.GetWindowRef(), text, title, button);
  }

private:
  // Only referred to, so the window has to outlive this object; CmAddFolder keeps it on the stack
  // for one search.
  LWindow& window_;
};

// Collects the loadable files below folder; false when some folder could not be listed.
bool CollectInto(const char* folder, std::vector<std::string>& found, QMLoadableVideoServices& files,
                 std::set<std::pair<dev_t, ino_t>>& seen) {
  // stat follows links, so a linked folder is searched like any other, and its device and inode
  // identify it whatever path led there.
  struct stat info;
  if (stat(folder, &info) != 0) return false;
  // A link back up the tree is searched once.
  if (!seen.insert({info.st_dev, info.st_ino}).second) return true;
  DIR* dir = opendir(folder);
  if (dir == nullptr) return false;
  bool listed = true;
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    LFilePathBuffer path;
    if (!LFile::_MakeFilePath(path, folder, entry->d_name)) continue;
    // An entry that cannot be examined, such as a link to nothing, is passed over and does not
    // count as a folder that could not be listed.
    if (stat(path, &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      // The call stands before listed so that it always runs. The other way round, one unreadable
      // folder would stop the search of all folders after it.
      listed = CollectInto(path, found, files, seen) && listed;
    } else if (QMIsLoadableVideoFile(path, files)) {
      // Each file goes in front of those found before, so the list ends up in the reverse of the
      // order in which the search met them.
      found.insert(found.begin(), path);
    }
  }
  closedir(dir);
  return listed;
}

}  // namespace

// ---- Every page ----

void QMBatchWizardPageBase::CmHelp() { DisplayHelpPage("editing_batch"); }

// With no input files stored there is nothing to lose, so the wizard closes without asking.
bool QMBatchWizardPageBase::CmCancel() {
  if (data_.inputFiles.IsEmpty()) return true;
  return LAlertWithButtonText::DisplayYesNoWarning(GetWindowRef(),
                                                   "Cancel and lose all unsaved changes to the batch edit?",
                                                   "Unsaved Changes", "Discard Changes", "Continue Editing");
}

// The list is emptied first, so after a cancelled dialog the caller holds no old paths. A chosen
// entry that yields no path is left out.
bool QMBatchWizardPageBase::BrowseForReadFiles(std::vector<std::string>& list, const char* filter) {
  list.clear();
  LFilePathBuffer folder;
  BrowseStart(folder);
  LFileBrowse::BrowseMultiplePaths chosen;
  if (!LFileBrowse::BrowseMultipleReadFiles(this, chosen, "Select Files", folder, filter)) return false;
  BrowseEnded(folder);
  LFilePathBuffer path;
  for (LFileBrowse::BrowseMultiplePaths::Iterator at(chosen); at.IsValid(); at.Next())
    if (at.GetFilePath(path)) list.emplace_back(path);
  return true;
}

bool QMBatchWizardPageBase::BrowseForReadFile(LFilePathBuffer& path, const char* filter, const char*) {
  LFilePathBuffer folder;
  BrowseStart(folder);
  if (!LFileBrowse::BrowseReadFilePath(this, path, "Select File", folder, filter)) return false;
  BrowseEnded(folder);
  return true;
}

bool QMBatchWizardPageBase::BrowseForWriteFile(LFilePathBuffer& path, const char* filter,
                                               const char* defaultExtension) {
  LFilePathBuffer folder;
  BrowseStart(folder);
  // Starts the dialog with no suggested file name, whatever the caller's buffer held.
  path[0] = 0;
  if (!LFileBrowse::BrowseSaveFilePathOverwrite(this, path, "Select File", folder, filter, defaultExtension))
    return false;
  BrowseEnded(folder);
  return true;
}

bool QMBatchWizardPageBase::BrowseForFolder(LFilePathBuffer& path) {
  LFilePathBuffer folder;
  BrowseStart(folder);
  // The dialog starts from folder and puts the choice in the same buffer. The caller's path is
  // written only after a choice, so a cancel leaves it unchanged.
  if (!LFileBrowse::BrowseFolder(this, folder, "Select Media Files", nullptr)) return false;
  BrowseEnded(folder);
  std::memcpy(path, folder, sizeof folder);
  return true;
}

// Adds one row per input in the order of data_.inputFiles, so a row number is also the input's
// index. The preview relies on this, and it keeps two files with the same name in different
// folders apart.
void QMBatchWizardPageBase::FillFileNames(int list) {
  LVClear(list);
  for (const LStringListable& input : data_.inputFiles) LVAddString(list, FileOf(input.GetString()).c_str());
  // Selecting the first row gives the preview an input to show at once; an empty list has no row
  // to select.
  if (LVGetCount(list) > 0) LVSetCurSel(list, 0);
}

// ---- Media files ----

void QMBatchWizardPageMediaFiles::InitDialog() {
  RECT rect;
  GetClientRect(rect);
  // The rectangle's right and bottom edges are counted as part of it, hence the + 1.
  const int width = rect.right - rect.left + 1, height = rect.bottom - rect.top + 1;
  const int buttons = 130;
  AddList(kList, rect.left, rect.top, width - buttons - 10, height, LListFlags{});
  LVInit(kList, kFilesColumns, nullptr);
  HandleControlEvent(kLTagListSelectionChanged, kList, kCmSelection);
  AddButton(kAddFiles, "Add Files", false, rect.right - buttons + 1, rect.top, buttons, 28);
  AddButton(kAddFolder, "Add Folder", false, rect.right - buttons + 1, rect.top + 36, buttons, 28);
  AddButton(kRemove, "Remove", false, rect.right - buttons + 1, rect.top + 72, buttons, 28);
  made_ = true;
  // Posted rather than called, so the first pass of EnableControls comes after the dialog has been
  // set up.
  PostCommand(kCmSelection);
}

void QMBatchWizardPageMediaFiles::DestroyDialog() {
  // The list is destroyed only if InitDialog made it, and clearing the flag makes a second call
  // harmless.
  if (made_) LVDestroy(kList);
  made_ = false;
}

void QMBatchWizardPageMediaFiles::Activate() { EnableControls(); }

// Remove follows the selection, and Next needs at least one file.
void QMBatchWizardPageMediaFiles::EnableControls() {
  if (!made_) return;
  EnableControl(kRemove, LVGetSelCount(kList) > 0);
  // The change of page belongs to the whole wizard, so this page touches it only while it is the
  // one shown.
  if (LWizard* wizard = GetWizard(); wizard != nullptr && wizard->GetCurrentPage() == this)
    wizard->EnableChangePage(LVGetCount(kList) > 0);
}

void QMBatchWizardPageMediaFiles::Command(int command, int) {
  switch (command) {
    case kAddFiles: CmAddFiles(); break;
    case kAddFolder: CmAddFolder(); break;
    case kRemove: CmRemove(); break;
    default: break;
  }
  // Runs after every command, also kCmSelection, which has no case of its own and comes here just
  // for this.
  EnableControls();
}

void QMBatchWizardPageMediaFiles::CmAddFiles() {
  std::vector<std::string> paths;
  if (BrowseForReadFiles(paths, kQMBatchVideoFilesFilter)) AddFiles(std::move(paths));
}

// Searches a folder and all below it. Without alerts a refused file is skipped silently, through a
// local class whose message does nothing.
bool QMBatchWizardPageMediaFiles::CollectFolder(const char* folder, std::vector<std::string>& found,
                                                QMLoadableVideoServices* alerts) {
  class Quiet : public QMLoadableVideoServices {
    void DisplayOkError(const char*, const char*, const char*) override {}
  } quiet;
  // Shared by the whole search, so a folder reached by two paths adds its files once.
  std::set<std::pair<dev_t, ino_t>> seen;
  return CollectInto(folder, found, alerts != nullptr ? *alerts : quiet, seen);
}

void QMBatchWizardPageMediaFiles::CmAddFolder() {
  LFilePathBuffer folder;
  if (!BrowseForFolder(folder)) return;
  std::vector<std::string> found;
  PageVideoFiles files(*this);
  // A folder that could not be read only brings up a message; the files found elsewhere are still
  // added.
  if (!CollectFolder(folder, found, &files)) {
    char text[600];
    tplsnprintf(text, sizeof text, "The folder %s, or a folder inside it, could not be read.", folder);
    LAlert::DisplayOkInfo(GetWindowRef(), text, "Files Not Loaded");
  }
  AddFiles(std::move(found));
}

// Every way of adding files ends here, so no path reaches the list without having been through the
// check.
void QMBatchWizardPageMediaFiles::AddFiles(std::vector<std::string> paths) {
  if (paths.empty()) return;
  LList<LStringListable> list;
  for (const std::string& path : paths) list.AddBottom(new LStringListable(path.c_str()));
  QMBatchWizardValidateInputFileData check(list);
  // A cancelled or failed check adds nothing, not even the files it had already looked at.
  if (ProcessRunAsDialog(GetWindowRef(), "Validating Files...", check) != kLProcessCompleted) return;
  if (check.someFilesFailed)
    LAlert::DisplayOkInfo(GetWindowRef(), "One or more files failed to load. They may be unsupported or just corrupt.",
                          "Files Not Loaded");
  // Takes the rows from list, which the check worked on, and not from paths. The full path is
  // stored in the row, and CmOk reads it back from there.
  for (const LStringListable& path : list) LVAddString(kList, path.GetString());
  EnableControls();
}

void QMBatchWizardPageMediaFiles::CmRemove() {
  // The loop has no step of its own: deleting through the iterator is what moves it to the next
  // selected row.
  for (LVSelectedIterator row(*this, kList); row.IsValid();) LVDeleteItem(kList, row);
}

bool QMBatchWizardPageMediaFiles::CmOk() {
  // Builds the inputs anew from the rows, so coming back to this page and pressing Next again does
  // not double them.
  data_.inputFiles.Clear();
  std::string path;
  for (int row = 0; row < LVGetCount(kList); ++row) {
    LVGetColumnString(kList, row, 0, path);
    data_.inputFiles.AddBottom(new LStringListable(path.c_str()));
  }
  return true;
}

// ---- Load batch file ----

void QMBatchWizardPageLoadBatchFile::InitDialog() {
  RECT rect;
  GetClientRect(rect);
  const int x = rect.left + 10, y = rect.top + 10, width = rect.right - rect.left - 20;
  AddButton(kLoad, "Load...", false, x, y, 120, 28);
  AddButton(kUnload, "Unload", false, x + 130, y, 120, 28);
  AddStatic(kPathLabel, "File path:", x, y + 50, 80);
  AddInput(kPath, x + 84, y + 46, width - 84);
  SetText(kPath, kNone);
  EnableControl(kUnload, false);
}

void QMBatchWizardPageLoadBatchFile::Command(int command, int) {
  if (command == kLoad) {
    LFilePathBuffer path{};
    if (BrowseForReadFile(path, kQMBatchFilesFilter, "qmb")) LoadFile(path);
  } else if (command == kUnload) {
    SetText(kPath, kNone);
    EnableControl(kUnload, false);
  }
}

// Tries the file on a scratch object first, so a bad file leaves both the run's data and the path
// field as they were. The real load waits for CmOk.
void QMBatchWizardPageLoadBatchFile::LoadFile(const char* path) {
  QMBatchWizardData scratch;
  if (!scratch.LoadFromFile(path)) {
    LAlert::DisplayOkError(GetWindowRef(), "Failed to load the batch file.", "Load Failed");
    return;
  }
  SetText(kPath, path);
  EnableControl(kUnload, true);
}

bool QMBatchWizardPageLoadBatchFile::CmOk() {
  // Takes the path from the field, so a typed path counts as much as one chosen with Load.
  LFilePathBuffer path{};
  GetText(kPath, path, sizeof path);
  // None, an empty field, a folder or a path to no existing file passes without loading anything.
  if (IsNone(path) || !LFile::TestFileExists(path) || LFile::IsFolder(path)) return true;
  // Loads into the run's own data this time. The transforms page then shows the loaded values,
  // since its Activate reads them from there.
  if (!data_.LoadFromFile(path)) {
    PopupControlDataInvalid(kPath, "Failed to load file. Please unload or try another.");
    return false;
  }
  std::memcpy(data_.loadedBatchFile, path, sizeof path);
  return true;
}

// ---- Transforms ----

QMBatchWizardPageTransforms::QMBatchWizardPageTransforms(QMBatchWizardData& data) : QMBatchWizardPageBase(data) {
  const struct {
    const char* name;
    int num, den;
  } rows[kRatioCount] = {{"Default", 0, 0},     {"1:1", 1, 1},         {"4:3", 4, 3},
                         {"16:9", 16, 9},       {"16:10", 16, 10},     {"2.21:1", 221, 100},
                         {"2.35:1", 235, 100},  {"2.39:1", 239, 100},  {"5:4", 5, 4}};
  // The place in ratios_ is also the row in both pull-down lists, which FindRatio and
  // SelectedRatio depend on. Default is 0 by 0.
  for (int i = 0; i < kRatioCount; ++i) {
    ratios_[i].ratio = LAspectRatio(rows[i].num, rows[i].den);
    Copy(ratios_[i].name, sizeof ratios_[i].name, rows[i].name);
  }
}

int QMBatchWizardPageTransforms::FindRatio(const LAspectRatio& ratio) const {
  for (int i = 0; i < kRatioCount; ++i)
    if (ratios_[i].ratio == ratio) return i;
  // A ratio that is not in the table has no row; Activate then leaves the list's selection as it
  // is.
  return -1;
}

// Brings any angle into 0 to 359. The sum is made in a wider type, so an angle at the end of int
// cannot overflow. From 0 a step of -90 gives -90 and then 270; from 350 a step of 90 gives 440
// and then 80.
int QMBatchWizardPageTransforms::RotateBy(int angle, int step) {
  const int turned = int((static_cast<long long>(angle) + step) % 360);
  return turned < 0 ? turned + 360 : turned;
}

void QMBatchWizardPageTransforms::InitDialog() {
  RECT rect;
  GetClientRect(rect);
  const int width = rect.right - rect.left + 1;
  const int half = width / 2, upper = 250;
  AddList(kFiles, rect.left, rect.top, half - 5, upper, LListFlags{.singleSelection = true});
  LVInit(kFiles, kFilesColumns, nullptr);
  HandleControlEvent(kLTagListSelectionChanged, kFiles, kCmFile);
  preview_.Init(*this);
  preview_.MovePixels(rect.left + half + 5, rect.top, width - half - 5, upper);

  // Labels in one column as wide as the widest; the angle as wide as "360360".
  const struct {
    int id;
    const char* text;
  } labels[] = {{kFlipLabel, "Flip:"}, {kRotateLabel, "Rotate:"}, {kCropLabel, "Crop:"},
                {kStretchLabel, "Aspect Ratio:"}};
  int labelWidth = 0;
  for (const auto& label : labels) {
    // The label is made at a provisional size because its width is measured through the control
    // itself; it gets its real place below.
    AddStatic(label.id, label.text, rect.left, rect.top, 10);
    labelWidth = std::max(labelWidth, MeasureTextWidth(label.id, label.text));
  }
  labelWidth += 10;
  const int x = rect.left, input = x + labelWidth;
  // Labels and controls start from the same y and both step by 38, so a change to one step has to
  // be made in both. Labels sit 4 lower to line up with the text.
  int y = rect.top + upper + 14;
  for (const auto& label : labels) {
    MoveControlPixels(label.id, x, y + 4, labelWidth, 18);
    y += 38;
  }
  y = rect.top + upper + 14;
  AddCheckBox(kFlipHorizontal, "Horizontal", input, y, 120, 22);
  AddCheckBox(kFlipVertical, "Vertical", input + 130, y, 120, 22);
  y += 38;
  AddInput(kRotation, input, y, 60);
  const int inputWidth = MeasureTextWidth(kRotation, "360360") + 16;
  MoveControlPixels(kRotation, input, y, inputWidth, 26);
  AddButton(kRotateLeft, "", false, input + inputWidth + 8, y - 1, 30, 28);
  SetButtonImageIcon(kRotateLeft, 618);
  AddButton(kRotateRight, "", false, input + inputWidth + 42, y - 1, 30, 28);
  SetButtonImageIcon(kRotateRight, 619);
  y += 38;
  AddPullDownList(kCrop, input, y, 160, 26);
  y += 38;
  AddPullDownList(kStretch, input, y, 160, 26);
  for (int id : {int(kCrop), int(kStretch)}) {
    PDLInit(id);
    // Both lists get the rows in table order, starting at Default.
    for (const Ratio& row : ratios_) PDLAddString(id, row.name);
    PDLSetCurSel(id, 0);
  }
  HandleControlEvent(kLNotifyPullDownChosen, kCrop, kCmCrop);
  HandleControlEvent(kLNotifyPullDownChosen, kStretch, kCmStretch);
  SetText(kRotation, "0");
  made_ = true;
}

void QMBatchWizardPageTransforms::DestroyDialog() {
  // The preview goes first, while the page's list still exists.
  preview_.Destroy();
  if (made_) LVDestroy(kFiles);
  made_ = false;
}

void QMBatchWizardPageTransforms::Activate() {
  // Fills the list first, because the preview shows the selected input and does nothing without
  // one.
  FillFileNames(kFiles);
  SetCheck(kFlipHorizontal, data_.flipHorizontal);
  SetCheck(kFlipVertical, data_.flipVertical);
  char text[32];
  tplsnprintf(text, sizeof text, "%d", data_.rotation);
  SetText(kRotation, text);
  if (int row = FindRatio(data_.crop); row >= 0) PDLSetCurSel(kCrop, row);
  if (int row = FindRatio(data_.stretch); row >= 0) PDLSetCurSel(kStretch, row);
  // Comes last, since the preview is built from the controls and not from data_.
  CmUpdatePreview();
}

// Closes the preview when the page is left; Activate shows it again on return.
void QMBatchWizardPageTransforms::Deactivate() { preview_.Close(); }

int QMBatchWizardPageTransforms::RotationTyped() {
  char text[64] = "";
  GetText(kRotation, text, sizeof text);
  // Whatever is no number is no turn; a number beyond the type is held at its end.
  const long value = std::strtol(text, nullptr, 10);
  // An empty field gives 0 and "12abc" gives 12. The angle is not brought into 0 to 359 here; only
  // the rotate buttons do that.
  return int(std::clamp<long>(value, INT32_MIN, INT32_MAX));
}

LAspectRatio QMBatchWizardPageTransforms::SelectedRatio(int id) {
  const int row = PDLGetCurSel(id);
  // With no row selected this yields a default ratio and never reads outside the table.
  return row >= 0 && row < kRatioCount ? ratios_[row].ratio : LAspectRatio();
}

// Works from the typed text, so a turn adds to whatever the user entered: 45 turned right becomes
// 135.
void QMBatchWizardPageTransforms::CmRotate(int step) {
  char text[32];
  tplsnprintf(text, sizeof text, "%d", RotateBy(RotationTyped(), step));
  SetText(kRotation, text);
}

void QMBatchWizardPageTransforms::Command(int command, int) {
  switch (command) {
    case kRotateLeft: CmRotate(-90); break;
    case kRotateRight: CmRotate(90); break;
    case kFlipHorizontal:
    case kFlipVertical:
    case kCmCrop:
    case kCmStretch:
    case kCmFile: break;
    // Commands that do not concern the picture return here and so do not rebuild the preview.
    default: return;
  }
  CmUpdatePreview();
}

void QMBatchWizardPageTransforms::CmUpdatePreview() {
  const int row = LVGetCurSel(kFiles);
  if (row < 0) return;
  // Describes the edit as it stands in the controls, so the user sees it before Next stores
  // anything.
  QMPlaybackSourceFileFlags flags;
  flags.flipHorizontal = GetCheck(kFlipHorizontal);
  flags.flipVertical = GetCheck(kFlipVertical);
  flags.rotation = RotationTyped();
  const LAspectRatio crop = SelectedRatio(kCrop), stretch = SelectedRatio(kStretch);
  flags.cropWidth = crop.num;
  flags.cropHeight = crop.den;
  flags.aspectWidth = stretch.num;
  flags.aspectHeight = stretch.den;
  preview_.Update(data_, row, flags);
}

bool QMBatchWizardPageTransforms::CmOk() {
  data_.flipHorizontal = GetCheck(kFlipHorizontal);
  data_.flipVertical = GetCheck(kFlipVertical);
  data_.rotation = RotationTyped();
  data_.crop = SelectedRatio(kCrop);
  data_.stretch = SelectedRatio(kStretch);
  return true;
}

// ---- Output settings ----

const char* const QMBatchWizardPageOutputSettings::kFormats[kFormatCount + 1] = {
    "Same as input", ".3gp", ".asf", ".avi", ".flv", ".mkv", ".mp4", ".mpg", ".ogv", ".webm", ".wmv", nullptr};

void QMBatchWizardPageOutputSettings::InitDialog() {
  RECT rect;
  GetClientRect(rect);
  const int x = rect.left + 10, width = rect.right - rect.left - 20;
  const struct {
    int id;
    const char* text;
  } labels[] = {{kFormatLabel, "Output format:"}, {kFolderLabel, "Output location:"},
                {kSavePathLabel, "Batch file save path:"}};
  int labelWidth = 0;
  for (const auto& label : labels) {
    AddStatic(label.id, label.text, x, rect.top, 10);
    labelWidth = std::max(labelWidth, MeasureTextWidth(label.id, label.text));
  }
  labelWidth += 10;
  // Labels stand at 14, 54 and 94 below the top, each 4 lower than its input at 10, 50 and 90.
  for (int i = 0; i < 3; ++i) MoveControlPixels(labels[i].id, x, rect.top + 14 + 40 * i, labelWidth, 18);
  // The input takes what the label, the button and a gap of 8 leave: 580 wide with labels of 150
  // leaves 322.
  const int input = x + labelWidth, browse = 100, inputWidth = width - labelWidth - browse - 8;
  int y = rect.top + 10;
  AddPullDownList(kFormat, input, y, 180, 26);
  PDLInit(kFormat);
  PDLFill(kFormat, kFormats);
  PDLSetCurSel(kFormat, 0);
  y += 40;
  AddInput(kFolder, input, y, inputWidth);
  AddButton(kBrowseFolder, "Browse...", false, input + inputWidth + 8, y - 1, browse, 28);
  y += 40;
  AddInput(kSavePath, input, y, inputWidth);
  AddButton(kBrowseSavePath, "Browse...", false, input + inputWidth + 8, y - 1, browse, 28);
}

void QMBatchWizardPageOutputSettings::Activate() {
  // Every visit starts as not yet stored, so Deactivate keeps the entries unless CmOk succeeds
  // during this visit.
  taken_ = false;
  const int format = data_.outputExtension[0] ? PDLFindString(kFormat, data_.outputExtension) : 0;
  // An empty extension means Same as input, which is row 0; an extension the list does not have
  // falls back to it too.
  PDLSetCurSel(kFormat, format >= 0 ? format : 0);
  LFilePathBuffer folder{};
  if (data_.outputFolder[0])
    std::memcpy(folder, data_.outputFolder, sizeof folder);
  else
    QMGetDefaultOutputFolder(folder, "Video");
  SetText(kFolder, folder);
  SetText(kSavePath, data_.batchFileSavePath[0] ? data_.batchFileSavePath : kNone);
}

void QMBatchWizardPageOutputSettings::Command(int command, int) {
  LFilePathBuffer path{};
  if (command == kBrowseFolder && BrowseForFolder(path)) SetText(kFolder, path);
  if (command == kBrowseSavePath && BrowseForWriteFile(path, kQMBatchFilesFilter, "qmb")) SetText(kSavePath, path);
}

// Row 0 stands for each input's own format and gives an empty string, as does a list with no
// selection.
void QMBatchWizardPageOutputSettings::ChosenExtension(char (&extension)[260]) {
  extension[0] = 0;
  const int row = PDLGetCurSel(kFormat);
  if (row > 0) PDLGetText(kFormat, row, extension);
}

void QMBatchWizardPageOutputSettings::ChosenSavePath(LFilePathBuffer& path) {
  GetText(kSavePath, path, sizeof path);
  // Turns the word None into an empty path, so later code has only one form of no save path to
  // test for.
  if (IsNone(path)) path[0] = 0;
}

bool QMBatchWizardPageOutputSettings::CmOk() {
  char extension[260];
  ChosenExtension(extension);
  LFilePathBuffer folder{};
  GetText(kFolder, folder, sizeof folder);
  // The program's own output folder is made on first use.
  LFilePathBuffer standard{};
  // Only the program's own default folder is created here. Any other folder that does not exist is
  // left to the write test below.
  if (QMGetDefaultOutputFolder(standard, "Video") && std::strcmp(folder, standard) == 0 &&
      !LFile::TestFolderExists(folder))
    LFile::CreateFolderTree(folder);
  if (!LFile::TestFolderWritable(folder)) {
    PopupControlDataInvalid(kFolder, "Can not write to folder, choose another.");
    return false;
  }

  // Lives for one call, so a refused and repeated Next asks about conflicts again.
  bool askNoMore = false;
  for (const LStringListable& input : data_.inputFiles) {
    LFilePathBuffer own{}, name{}, path{};
    LFile::_GetFileExtensionFromPath(own, input.GetString());
    // With Same as input each file is judged by its own extension, so one unsupported input stops
    // the whole batch.
    const char* chosen = extension[0] ? extension : own;
    if (LVideoOutputSettings::GetTypeFromExtension(chosen) < 0) {
      char text[600];
      tplsnprintf(text, sizeof text, "Unsupported file format specified: %s. Select a different format.", chosen);
      LAlert::DisplayOkError(GetWindowRef(), text, "Unsupported Format");
      return false;
    }
    // Comes after the format test, so ticking the box ends the questions but not the check of
    // later formats. The output takes the input's name and the chosen extension: a.mp4 to .webm is
    // looked for as a.webm in the output folder.
    if (askNoMore || !LFile::_GetFileNameFromPath(name, input.GetString()) ||
        !LFile::_MakeFilePath(path, folder, name, chosen) || !LFile::TestFileExists(path))
      continue;
    char text[600];
    tplsnprintf(text, sizeof text, "%s already exists. Overwrite it?", path);
    if (!LAlertWithButtonTextAndCheckBox::DisplayOkCancel(GetWindowRef(), text, "Warning",
                                                          "Do this for all conflicts.", askNoMore, "Overwrite",
                                                          "Cancel"))
      return false;
  }

  LFilePathBuffer savePath{};
  ChosenSavePath(savePath);
  // A save file that does not exist yet needs no test; one that another program holds against
  // writing would fail at the end of the run.
  if (savePath[0] && LFile::TestFileExists(savePath) && LFile::TestFileShareWriteBlocked(savePath)) {
    PopupControlDataInvalid(kSavePath, "Can't write to file because it is already in use.");
    return false;
  }
  // Nothing is stored before every check and question has passed, so a refused Next leaves data_
  // unchanged.
  Copy(data_.outputExtension, sizeof data_.outputExtension, extension);
  std::memcpy(data_.outputFolder, folder, sizeof folder);
  std::memcpy(data_.batchFileSavePath, savePath, sizeof savePath);
  taken_ = true;
  return true;
}

void QMBatchWizardPageOutputSettings::Deactivate() {
  // A refused Next took nothing, so what was typed is kept for the return too.
  if (taken_) return;
  char extension[260];
  ChosenExtension(extension);
  Copy(data_.outputExtension, sizeof data_.outputExtension, extension);
  GetText(kFolder, data_.outputFolder, sizeof data_.outputFolder);
  // An empty folder is the stored form of these words, and Activate then shows the default folder
  // instead.
  if (strcasecmp(data_.outputFolder, "Same as input") == 0) data_.outputFolder[0] = 0;
  ChosenSavePath(data_.batchFileSavePath);
}

// ---- Output process ----

void QMBatchWizardPageOutputProcess::InitDialog() {
  RECT rect;
  GetClientRect(rect);
  const int x = rect.left + 20, width = rect.right - rect.left - 40;
  const char* texts[] = {"Progress1", "Progress2", "Progress3"};
  for (int line = 0; line < 3; ++line) AddStatic(GetStatusId(line), texts[line], x, rect.top + 14 + 26 * line, width);
  AddProgressBar(GetProgressId(), x, rect.top + 100, width);
  // The status lines and the bar are made first, so the base class starts with them in place.
  LWizardProcessBase::InitDialog();
}

void QMBatchWizardPageOutputProcess::Activate() {
  if (LWizard* wizard = GetWizard()) {
    // There is no going back to change settings under a run, so the buttons are changed before the
    // base class takes over.
    wizard->EnableControl(LWizard::kBackId, false);
    wizard->ShowNextButton(false);
  }
  LWizardProcessBase::Activate();
}

// While the run is going this only asks for a stop and keeps the wizard open. Start moves on once
// Process has returned; with no run the wizard may close at once.
bool QMBatchWizardPageOutputProcess::CmCancel() {
  stop_ = true;
  return !running_;
}

void QMBatchWizardPageOutputProcess::Start() {
  // Keeps a second call from starting another run inside the first, as events can arrive while
  // Process works.
  if (running_) return;
  running_ = true;
  // The result is stored before the wizard moves on, because the last page's Activate reads it.
  data_.result = Process(*this, data_);
  running_ = false;
  if (LWizard* wizard = GetWizard()) wizard->NextOrFinish();
}

// ---- Done ----

void QMBatchWizardPageDone::InitDialog() {
  RECT rect;
  GetClientRect(rect);
  const int width = rect.right - rect.left + 1;
  AddCheckBox(kImport, "Import output files into project", rect.left, rect.top, width, 22);
  AddCheckBox(kReveal, "Browse to output folder", rect.left, rect.top + 30, width, 22);
}

void QMBatchWizardPageDone::Activate() {
  if (LWizard* wizard = GetWizard()) wizard->EnableControl(LWizard::kBackId, false);
  const bool done = data_.result == kLProcessCompleted;
  // Anything that is neither completed nor failed is shown as canceled.
  SetHeaderTitle(done ? "Complete" : data_.result == kLProcessFailed ? "Failed" : "Canceled");
  ShowControl(kImport, done);
  // Revealing needs a folder to go to; with none stored the box stays hidden even after a good
  // run.
  ShowControl(kReveal, done && data_.outputFolder[0] != 0);
}

bool QMBatchWizardPageDone::CmOk() {
  // After a failed or cancelled run the boxes are hidden, so their state is not read.
  if (data_.result != kLProcessCompleted) return true;
  data_.importOutputs = GetCheck(kImport);
  if (data_.outputFolder[0]) data_.revealOutputFolder = GetCheck(kReveal);
  return true;
}

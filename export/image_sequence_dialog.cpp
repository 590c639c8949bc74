/*
 * Runs a dialog that turns a list of image files into one AVI video, with a low-resolution preview
 * beside the settings. Picked paths pass a checking process, then join the sorted images_, from
 * which the list rows, the preview player and the final conversion are built. Ruler, player and
 * list selection share one position in milliseconds: a move of one is carried to the others, with
 * movingSelection_ and the NoNotify setters stopping echoes. Changes to the images or the rate
 * need a rebuilt preview, and editing is locked during playback. CmOk validates, picks a free file
 * name and converts; Open reports success after that alone.
 */
#include "export/image_sequence_dialog.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "export/image_sequence_check.h"
#include "export/image_sequence_conversion.h"
#include "llib/gen/text_parsers.h"
#include "llib/gui/alert.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/list_view.h"
#include "llib/gui/popup_menu.h"
#include "llib/gui/process_dialog.h"
#include "llib/gui/window_codes.h"
#include "llib/media/image_sequence_source.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_output_settings.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "ui/encoder_dialog.h"
#include "ui/video_sound_player.h"

namespace {

// The two ranges describe the same speeds: 1000 / 60 fps is about 16.67 ms and 1000 / 10 fps is
// 100 ms. Change one pair and the other must follow, as must the numbers in the warning texts of
// ValidateRate and ValidateDuration.
constexpr double kMinimumRate = 10, kMaximumRate = 60;
constexpr double kMinimumDuration = 1000.0 / 60, kMaximumDuration = 100;
constexpr const char* kDefaultName = "Image Sequence";
// The skipped images a warning names before it only counts the rest.
constexpr size_t kSkippedShown = 5;
// The longest file name the file system takes, in bytes.
constexpr size_t kNameMax = 255;

// The row with the null name ends the table. Making the list and laying it out both use this
// table, so they agree on the columns.
const LVColDynamicGlobal kColumns[] = {
    {"File Name", 30, 0, true},
    {nullptr, 0, 0, false},
};

const LKeyToCommandMap kKeys[] = {
    {0x10041, LImageSequenceDialog::kCmSelectAll},   // Ctrl+A
    {0x33010000U, LImageSequenceDialog::kCmDelete},  // Ctrl+Delete
};

const ToolListItem kTips[] = {
    {LImageSequenceDialog::kDisplay, "A low-resolution preview of the image sequence"},
    {LImageSequenceDialog::kStart, "Go to start"},
    {LImageSequenceDialog::kPrevious, "Go to previous frame"},
    {LImageSequenceDialog::kPlay, "Play / Pause"},
    {LImageSequenceDialog::kNext, "Go to next frame"},
    {LImageSequenceDialog::kEnd, "Go to end"},
    {LImageSequenceDialog::kRateText, "The output video frame rate in frames per second"},
    {LImageSequenceDialog::kDurationText, "The output video frame duration in milliseconds"},
    {LImageSequenceDialog::kEncoder, "Change the video encoder settings"},
    {LImageSequenceDialog::kFileName, "The output video file name"},
    {LImageSequenceDialog::kAddFolder, "Add an entire folder to the list"},
    {LImageSequenceDialog::kAddFiles, "Add files to the list"},
    {LImageSequenceDialog::kRemove, "Remove the selected files from the list"},
};

// The transport buttons left to right with their pictures.
const struct {
  // EnableControls swaps the picture of kPlay between 352 and 353, so a new picture here has to be
  // changed there as well.
  int id, icon;
} kTransport[] = {
    {LImageSequenceDialog::kStart, 351}, {LImageSequenceDialog::kPrevious, 350}, {LImageSequenceDialog::kPlay, 352},
    {LImageSequenceDialog::kNext, 355},  {LImageSequenceDialog::kEnd, 354},
};

// Gives the folder remembered under key, or the user's pictures folder when nothing or an empty
// text is stored. The result is empty if the pictures folder is not found either. Both buffers are
// arrays passed whole, so sizeof gives their full size here.
void PicturesFolder(const char* key, LFilePathBuffer& folder) {
  LFilePathBuffer pictures{};
  if (!LFile::GetUserPicturesFolderNonSandboxed(pictures)) pictures[0] = 0;
  if (!LUserSettingGetText(LImageSequenceDialog::kSection, key, pictures, folder, sizeof folder) || !folder[0])
    std::memcpy(folder, pictures, sizeof pictures);
}

// Strips blanks, tabs and line ends from both ends and keeps those inside: "  a b " becomes "a b".
// A text of nothing but blanks comes back empty, which CmOk refuses as a missing name.
std::string Trimmed(const char* text) {
  std::string s = text;
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t from = 0;
  while (from < s.size() && blank(s[from])) ++from;
  return s.substr(from);
}

}  // namespace

LImageSequenceDialog::LImageSequenceDialog() = default;

LImageSequenceDialog::~LImageSequenceDialog() {
  // A window still open is closed as cancelled while the members it uses still exist.
  if (IsWindowValid()) Close(kLCommandCancel);
}

// The result is preset to "cancelled" with an empty path. CmOk replaces both after a completed
// conversion, so leaving the dialog in another way makes this return false.
bool LImageSequenceDialog::Open(WindowRef parent, const char* caption, bool exactTime) {
  caption_ = caption != nullptr ? caption : "";
  exactTime_ = exactTime;
  cancelled_ = true;
  outputPath_[0] = 0;
  QMCenterFrameWindowToParentDefault(parent, kSection);
  LFrameWindow::Open(parent, kSection, 110, 25, 110, 25);
  return !cancelled_ && outputPath_[0] != 0;
}

bool LImageSequenceDialog::GetOutputFolder(LFilePathBuffer& folder) {
  return QMGetDefaultOutputFolder(folder, "Video");
}

// ---- Making and closing ----

void LImageSequenceDialog::InitDialog() {
  SetCaption(caption_.c_str());
  TimerInit(*this);
  AddOkCancelHelp("Import");

  AddPaintControl(kRuler, 0, 0, 10, 24);
  ruler_.Init(*this, kRuler);
  ruler_.SetNotify(this, 0);
  ruler_.bShowMilliseconds = exactTime_;
  ruler_.bEnableAddBookmark = false;
  // The ruler counts milliseconds. With no images it gets a length of 1 instead of an empty range,
  // the same state RebuildPreview returns to when the list is emptied.
  ruler_.SetEnd(1);
  ruler_.SetViewRegion(0, 1);
  for (const auto& button : kTransport) {
    AddButton(button.id, "");
    SetButtonImageIcon(button.id, button.icon);
  }
  AddVLine(kSeparator);

  AddRadioButton(kRateRadio, "Frame rate (FPS):");
  AddInputUpDown(kRate, LInputFlags{});
  rate_.decimals = 2;
  rate_.minimum = kMinimumRate;
  rate_.maximum = kMaximumRate;
  rate_.step = 1;
  rate_.Init(*this, kRate);
  rate_.HandleChange(*this, kCmRateChanged);
  AddRadioButton(kDurationRadio, "Frame duration (ms):");
  AddInputUpDown(kDuration, LInputFlags{});
  duration_.decimals = 2;
  duration_.minimum = kMinimumDuration;
  duration_.maximum = kMaximumDuration;
  duration_.step = 1;
  duration_.Init(*this, kDuration);
  duration_.HandleChange(*this, kCmDurationChanged);
  AddButton(kEncoder, "Encoder Settings...");
  AddStatic(kFileNameLabel, "File name:");
  AddInput(kFileName, LInputFlags{});

  LListFlags listFlags;
  AddList(kList, 0, 0, 10, 10, listFlags);
  LVInit(kList, kColumns, kListColumnsKey);
  LVSetStyleDefaultText(kList, "Right click to add image files");
  HandleControlEvent(kLTagListRightClick, kList, kCmListRightClick);
  HandleControlEvent(kLTagListSelectionChanged, kList, kCmSelectionChanged);
  AddButton(kAddFolder, "Add Folder...");
  AddButton(kAddFiles, "Add Files...");
  AddButton(kRemove, "Remove");
  // Last: a control made where a pane lies would land inside it.
  AddUserPane(kDisplay, 0, 0, 10, 10);
  // The logo shares its rectangle with the preview pane; EnableControls shows one of the two,
  // depending on whether there are images.
  AddPaintControl(kLogo, 20, 0, 10, 10);
  logo_.Init(*this, kLogo);
  for (const ToolListItem& tip : kTips) AddTool(tip_, tip.id, tip.text);

  char name[260];
  LUserSettingGetText(kSection, "FileName", kDefaultName, name, sizeof name);
  SetText(kFileName, name);
  // Stored values are brought into the range of the field: a stored rate of 120 would show as 60.
  // Both fields are filled, whichever radio button is on.
  rate_.SetValue(*this, std::clamp(LUserSettingGet<double>(kSection, "FrameRate", 25), kMinimumRate, kMaximumRate));
  duration_.SetValue(*this, std::clamp(LUserSettingGet<double>(kSection, "FrameDuration", 40), kMinimumDuration,
                                       kMaximumDuration));
  const bool byRate = LUserSettingGet<bool>(kSection, "FrameRateRadio", true);
  SetCheck(kRateRadio, byRate);
  SetCheck(kDurationRadio, !byRate);

  // Set once the controls exist and hold their values. Command, LayoutControls and EnableControls
  // do nothing with the controls before that, so messages sent while the fields are being filled
  // start no rebuild. The player has to come before RebuildPreview, which gives up without one.
  made_ = true;
  RecreatePlayer();
  FillList();
  RebuildPreview();
  EnableControls();
}

void LImageSequenceDialog::DestroyDialog() {
  // The player draws into a pane of this window, so it is stopped and released before the window
  // goes. The list is destroyed only if InitDialog got as far as making it.
  if (player_ != nullptr) player_->Stop();
  player_.reset();
  TimerDestroy(*this);
  if (made_) LVDestroy(kList, kListColumnsKey);
  made_ = false;
  FrameWindowDestroy();
}

bool LImageSequenceDialog::CmCancel() {
  if (player_ != nullptr) player_->Stop();
  cancelled_ = true;
  return true;
}

void LImageSequenceDialog::CmHelp() { DisplayHelpPage("imagesequencedialog"); }

// ---- Layout and enabling ----

void LImageSequenceDialog::LayoutControls(int width, int height) {
  int left = 0, top = 0;
  _LayoutBase(left, top, width, height);
  LayoutOkCancelHelp(left, top, width, height - top);
  // A layout can arrive before InitDialog is done or after DestroyDialog; there are no controls to
  // place then.
  if (!made_) return;
  const int bottom = top + height - 52;
  const int column = std::max(200, width - kSettingsColumnWidth);
  // The preview column: the picture, the ruler and one row of buttons.
  const int px = 10, pw = column - 20;
  // The preview column is measured from the bottom up and the picture takes what is left, at least
  // 20 pixels. With top 0 and height 500, bottom is 448, the buttons start at 414, the ruler at
  // 380, and the picture is 362 high.
  const int buttonsY = bottom - 34, rulerY = buttonsY - 34;
  const int pictureHeight = std::max(20, rulerY - top - 18);
  MoveControlPixels(kDisplay, px, top + 10, pw, pictureHeight);
  MoveControlPixels(kLogo, px, top + 10, pw, pictureHeight);
  MoveControlPixels(kRuler, px, rulerY, pw, 28);
  const int count = int(std::size(kTransport)), gap = 6;
  // Five buttons have four gaps between them: a width of 380 gives (380 - 24) / 5 = 71 pixels
  // each, and the pixel left over stays free at the right.
  const int buttonWidth = (pw - gap * (count - 1)) / count;
  for (int i = 0; i < count; ++i)
    MoveControlPixels(kTransport[i].id, px + i * (buttonWidth + gap), buttonsY, buttonWidth, 30);
  MoveControlPixels(kSeparator, column, top + 10, 2, bottom - top - 10);

  // The settings column.
  const int x = column + 14, w = width - x - 14;
  int y = top + 10;
  const int labelWidth = 190;
  MoveControlPixels(kRateRadio, x, y + 3, labelWidth, 22);
  MoveInputUpDownPixels(kRate, x + labelWidth, y, w - labelWidth);
  y += 36;
  MoveControlPixels(kDurationRadio, x, y + 3, labelWidth, 22);
  MoveInputUpDownPixels(kDuration, x + labelWidth, y, w - labelWidth);
  y += 40;
  MoveControlPixels(kEncoder, x, y, w, 28);
  y += 40;
  MoveControlPixels(kFileNameLabel, x, y + 4, 90, 18);
  MoveControlPixels(kFileName, x + 90, y, w - 90, 26);
  y += 38;
  const int rowY = bottom - 30;
  LVMovePixels(kList, kColumns, x, y, w, std::max(40, rowY - y - 10));
  const int third = (w - 2 * gap) / 3;
  MoveControlPixels(kAddFolder, x, rowY, third, 28);
  MoveControlPixels(kAddFiles, x + third + gap, rowY, third, 28);
  // The last button takes the rounding remainder so that the row ends flush with the list: for w =
  // 301 the first two are 96 wide and this one 97.
  MoveControlPixels(kRemove, x + 2 * (third + gap), rowY, w - 2 * (third + gap), 28);
}

bool LImageSequenceDialog::IsPlaying() const { return player_ != nullptr && player_->IsPlaying(); }

// Derives the state of the controls afresh from playback, radio buttons, selection and images_, so
// it can be called at any time. Of the controls switched here kPlay alone stays usable during
// playback, which keeps list, rate and file name fixed while the player runs.
void LImageSequenceDialog::EnableControls() {
  if (!made_) return;
  const bool playing = IsPlaying();
  const bool any = !images_.empty();
  for (int id : {int(kRateRadio), int(kDurationRadio), int(kAddFolder), int(kAddFiles), int(kEncoder),
                 int(kFileName), int(kList), kLCommandOk})
    EnableControl(id, !playing);
  EnableControl(kRate, !playing && GetCheck(kRateRadio));
  EnableControl(kRateText, !playing && GetCheck(kRateRadio));
  EnableControl(kDuration, !playing && GetCheck(kDurationRadio));
  EnableControl(kDurationText, !playing && GetCheck(kDurationRadio));
  EnableControl(kRemove, !playing && LVGetSelCount(kList) > 0);
  for (int id : {int(kStart), int(kPrevious), int(kNext), int(kEnd)}) EnableControl(id, any && !playing);
  EnableControl(kPlay, any);
  SetButtonImageIcon(kPlay, playing ? 353 : 352);
  ShowControl(kDisplay, any);
  ShowControl(kLogo, !any);
}

// ---- Commands and keys ----

void LImageSequenceDialog::Command(int command, int code) {
  // Commands are handled once the dialog is complete, and CommandBase gets them in either case.
  // Handlers reached from here need not refresh the controls, since EnableControls follows the
  // switch; timer and player callbacks have to call it themselves.
  if (made_) {
    switch (command) {
      case kRateRadio:
      case kDurationRadio: RadioChosen(command); break;
      case kCmRateChanged:
      case kCmDurationChanged: RateEdited(); break;
      case kEncoder: CmEncoderSettings(); break;
      case kAddFiles: CmAddFiles(); break;
      case kAddFolder: CmAddFolder(); break;
      case kRemove:
      case kCmDelete: CmRemove(); break;
      case kCmSelectAll:
        if (!IsPlaying()) LVSelectAll(kList);
        break;
      case kCmListRightClick: ShowListMenu(); break;
      case kCmSelectionChanged: SelectionChanged(); break;
      case kPlay: CmPlayPause(); break;
      case kStart:
      case kEnd:
      case kPrevious:
      case kNext: CmGoTo(command); break;
      default: break;
    }
    EnableControls();
  }
  CommandBase(command, code);
}

bool LImageSequenceDialog::EvKeyDown(LKey key) {
  // In a text field Ctrl+A and Ctrl+Delete are the field's.
  if (IsEditControlFocus()) return MapKeyToCommand(*this, key, nullptr, 0);
  return MapKeyToCommand(*this, key, kKeys, int(std::size(kKeys)));
}

void LImageSequenceDialog::ShowListMenu() {
  const bool playing = IsPlaying();
  LPopupMenu menu;
  // The items carry the ids of the buttons, so a choice runs through the same cases in Command.
  menu.AppendMenuItem(kAddFolder, "Add folder...", !playing);
  menu.AppendMenuItem(kAddFiles, "Add files...", !playing);
  menu.AppendMenuItem(kRemove, "Remove selected items", !playing && LVGetSelCount(kList) > 0);
  DisplayPopupMenu(menu);
}

void LImageSequenceDialog::CmEncoderSettings() {
  // The settings live in the section named by the conversion's own data type, not in the one of
  // this dialog. They are written back only if the encoder dialog is accepted.
  LVideoOutputSettings settings(kLOutputTypeAVI, LImageSequenceSaveData::kSettingsSection);
  if (LVideoEncoderDialogOpen(*this, settings)) settings.Save();
}

// ---- The frame rate ----

double LImageSequenceDialog::GetFrameRateInUse() {
  // The field whose radio button is off has no say. A duration of 40 ms gives 1000 / 40 = 25 fps.
  if (GetCheck(kDurationRadio)) return 1000.0 / duration_.GetValue(*this);
  return rate_.GetValue(*this);
}

// Whole milliseconds, rounded down: 40 at 25 fps, 33 at 30 fps.
int LImageSequenceDialog::FrameDuration() { return int(1000.0 / GetFrameRateInUse()); }

void LImageSequenceDialog::RadioChosen(int id) {
  SetCheck(kRateRadio, id == kRateRadio);
  SetCheck(kDurationRadio, id == kDurationRadio);
  RateMaybeChanged();
}

// Rebuilding the preview opens the image sequence again, so an edit leaves it to EvTimer a second
// later.
void LImageSequenceDialog::RateEdited() { TimerSet(kTimerRate, 1000); }

void LImageSequenceDialog::EvTimer(int id) {
  if (id == kTimerRate) {
    TimerReset(kTimerRate);
    RateMaybeChanged();
    EnableControls();
  } else if (id == kTimerFieldWarning) {
    // While a message box still keeps this window disabled, the bubble is put off and tried again.
    // With 3 tries, two visits in that state set the timer again and the third gives the bubble
    // up.
    if (IsWindowEnabled())
      ShowFieldWarning(pendingWarning_.id, pendingWarning_.text, pendingWarning_.caption);
    else if (--pendingWarning_.tries > 0)
      TimerSet(kTimerFieldWarning, kFieldWarningDelay);
  }
}

void LImageSequenceDialog::RateMaybeChanged() {
  if (IsPlaying()) return;
  // previewFormat_ holds the rate the preview was built with, so an edit that ends at the same
  // rate costs no rebuild. Between 10 and 60 neighbouring doubles lie further apart than epsilon,
  // so the smallest difference counts as a change.
  if (std::fabs(GetFrameRateInUse() - previewFormat_.frameRate) > std::numeric_limits<double>::epsilon()) {
    RecreatePlayer();
    RebuildPreview();
  }
}

// ---- The list ----

void LImageSequenceDialog::SortImages() {
  // Byte-wise, as strcmp orders: img1, img10, img2.
  std::sort(images_.begin(), images_.end());
}

// Shows file names without folders, so images from two folders can look alike. The item data of a
// row is its index in images_, which CmRemove relies on: after a change to images_ the list must
// be filled again.
void LImageSequenceDialog::FillList() {
  LVSuspendRedraw(kList);
  LVClear(kList);
  for (size_t i = 0; i < images_.size(); ++i) {
    LFilePathBuffer name;
    // An image without a readable name still gets a row, since cursor and selection are matched by
    // row number.
    if (!LFile::_GetFileNameFromPath(name, images_[i].c_str())) name[0] = 0;
    LVAddString(kList, name, -1, uint32_t(i));
  }
  LVResumeRedraw(kList);
}

// Both ways of adding end here. The new paths are checked, those that load are appended, and list
// and preview are rebuilt. Paths already in images_ are not looked for, so an image can appear as
// more than one frame.
void LImageSequenceDialog::AddImages(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  LImageSequenceLoadTestData check;
  check.images = paths;
  // Images already in the list fix the size the new ones must have. With an empty list the format
  // is invalid and no size is demanded here.
  if (previewFormat_.imageFormat.IsValid()) {
    check.expectedWidth = previewFormat_.imageFormat.width;
    check.expectedHeight = previewFormat_.imageFormat.height;
  }
  // Stopping the check adds nothing, not even the images that had already passed.
  if (ProcessRunAsDialog(GetWindowRef(), "Checking Files", check) == kLProcessStopped) return;
  if (!check.failed.empty()) {
    std::string message = "The following files failed to load and have been skipped:\n";
    for (const std::string& path : check.failed) message += "    " + path + "\n";
    LAlert::DisplayOkWarning(GetWindowRef(), message.c_str(), "Warning");
  }
  if (check.sizeMismatch) {
    const std::string message =
        "Not all of the selected images had the same resolution. These file have been skipped.\n" +
        LImageSequencePathLines(check.mismatched, kSkippedShown);
    LAlert::DisplayOkWarning(GetWindowRef(), message.c_str(), "Warning");
  }
  if (check.loaded.empty()) return;
  images_.insert(images_.end(), check.loaded.begin(), check.loaded.end());
  SortImages();
  FillList();
  RecreatePlayer();
  RebuildPreview();
  EnableControls();
}

void LImageSequenceDialog::CmAddFiles() {
  if (IsPlaying()) return;
  LFilePathBuffer folder;
  PicturesFolder("LastBrowsePath", folder);
  LFileBrowse::BrowseMultiplePaths chosen;
  if (!LFileBrowse::BrowseMultipleReadFiles(this, chosen, "Select Image Sequence Files", folder,
                                            "All Files\0*.*;\0\0"))
    return;
  LUserSettingSetString(kSection, "LastBrowsePath", folder);
  std::vector<std::string> paths;
  LFilePathBuffer path;
  for (LFileBrowse::BrowseMultiplePaths::Iterator at(chosen); at.IsValid(); at.Next())
    if (at.GetFilePath(path)) paths.emplace_back(path);
  AddImages(paths);
}

void LImageSequenceDialog::CmAddFolder() {
  if (IsPlaying()) return;
  LFilePathBuffer folder;
  PicturesFolder("LastBrowseFolder", folder);
  if (!LFileBrowse::BrowseFolder(this, folder, "Select a Folder of Images", nullptr)) return;
  LUserSettingSetString(kSection, "LastBrowseFolder", folder);
  std::vector<std::string> paths;
  // A folder that cannot be opened leaves paths empty, and AddImages then returns at once. readdir
  // promises no order; the sorting in AddImages provides it.
  if (DIR* dir = opendir(folder)) {
    while (const dirent* entry = readdir(dir)) {
      LFilePathBuffer path;
      if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
          !LFile::_MakeFilePath(path, folder, entry->d_name))
        continue;
      // Sub-folders are not searched, and they are no images to report.
      struct stat info;
      // stat follows symbolic links, so a link to a folder is skipped too. An entry stat cannot
      // read is kept and left to the check in AddImages.
      if (stat(path, &info) == 0 && S_ISDIR(info.st_mode)) continue;
      paths.emplace_back(path);
    }
    closedir(dir);
  }
  AddImages(paths);
}

void LImageSequenceDialog::CmRemove() {
  if (IsPlaying()) return;
  const int selected = LVGetSelCount(kList);
  if (selected == 0) return;
  // Read before FillList clears the list, and the selection with it.
  const int at = LVGetCurSel(kList);
  if (selected == LVGetCount(kList)) {
    images_.clear();
  } else {
    // Rows are marked by their index first and the rest copied afterwards, so no index shifts
    // during the walk. Dropping indices 1 and 2 from a, b, c, d keeps a and d.
    std::vector<bool> drop(images_.size(), false);
    for (LVSelectedIterator row(*this, kList); row.IsValid(); row.Next()) {
      const uint32_t index = LVGetItemData(kList, row.GetIndex());
      if (index < drop.size()) drop[index] = true;
    }
    std::vector<std::string> kept;
    for (size_t i = 0; i < images_.size(); ++i)
      if (!drop[i]) kept.push_back(images_[i]);
    images_ = std::move(kept);
  }
  SortImages();
  FillList();
  if (!images_.empty()) {
    // Selects the image that moved up into the old place, or the last one if the place is gone.
    // With two images left, an old row of 5 becomes 1, and -1 for no row becomes 0.
    const int row = std::min(std::max(at, 0), int(images_.size()) - 1);
    // The preview still shows the old images here; without the flag SelectionChanged could seek in
    // them.
    movingSelection_ = true;
    LVSetCurSel(kList, row);
    LVEnsureVisible(kList, row);
    movingSelection_ = false;
  }
  RecreatePlayer();
  RebuildPreview();
}

// ---- The preview ----

void LImageSequenceDialog::RecreatePlayer() {
  // The old player must be stopped first: the new one is constructed on the same pane before the
  // assignment deletes the old object.
  if (player_ != nullptr) player_->Stop();
  player_ = std::make_unique<LVideoSoundPlayer>(*this, kDisplay, false);
  // Playback times and the end of the stream arrive through this, in vpntfTime and
  // vpntfEndOfStream.
  player_->receiver = this;
}

// Opens images_ at the rate in use, fits the ruler to the new length and starts the player on it
// at the old cursor. It has to run after a change to either, as the source is built from both.
void LImageSequenceDialog::RebuildPreview() {
  if (player_ != nullptr) player_->Stop();
  // Invalid until a source is opened, so that after the last image is removed the next ones may
  // have a different size.
  previewFormat_.Invalidate();
  if (images_.empty() || player_ == nullptr) {
    ruler_.SetEnd(1);
    ruler_.SetViewRegion(0, 1);
    ruler_.SetPositionNoNotify(0, false);
    return;
  }
  LVideoSource source(new LImageSequenceSource(images_, GetFrameRateInUse()));
  // Taken before the letterbox wraps the source: AddImages needs the size of the images
  // themselves, not that of the small preview.
  previewFormat_ = source.GetFormat();
  source = LQMLetterBox::OpenSource(source, kPreviewWidth, kPreviewHeight, false);
  if (source.Error()) return;
  const int length = std::max(1, source.GetLength());
  // A cursor beyond the new end is pulled back: if the length falls from 4000 to 2000 ms, a cursor
  // at 3000 goes to 2000.
  const int cursor = std::min(ruler_.GetPosition(), length);
  ruler_.SetEnd(length);
  ruler_.SetViewRegion(0, length);
  ruler_.SetPositionNoNotify(cursor, false);
  LSoundSource none;
  if (player_->Start(source, none, true, true)) {
    player_->Seek(0, false);
    player_->Seek(cursor, false);
  }
}

// Moves ruler and player together. The clamp lets callers pass cursor - frame or cursor + frame
// unchecked, and the ruler is set without notice so that tlnPositionChanged does not seek a second
// time.
void LImageSequenceDialog::SeekPreview(int position) {
  position = std::clamp(position, 0, ruler_.GetEnd());
  ruler_.SetPositionNoNotify(position, true);
  if (player_ != nullptr) player_->Seek(position, false);
}

void LImageSequenceDialog::CmPlayPause() {
  if (images_.empty() || player_ == nullptr) return;
  if (IsPlaying()) {
    player_->Pause();
    MoveSelectionToCursor();
    return;
  }
  // Picks up a rate edit whose timer has not run out yet; once playback is on, RateMaybeChanged
  // would ignore it.
  RebuildPreview();
  const int cursor = ruler_.GetPosition();
  // With no more than one frame left, playback starts over. At 25 fps and an end of 4000, a cursor
  // at 3960 leaves 40 ms and starts from 0, while 3920 leaves 80 and goes on from there.
  player_->Resume(ruler_.GetEnd() - cursor > FrameDuration() ? cursor : 0);
}

void LImageSequenceDialog::CmGoTo(int command) {
  if (images_.empty()) return;
  const int frame = FrameDuration(), cursor = ruler_.GetPosition();
  switch (command) {
    case kStart:
      SeekPreview(0);
      // Start and end replace a selection of several rows, whereas the single steps go through
      // MoveSelectionToCursor, which leaves such a selection alone.
      movingSelection_ = true;
      LVSelectNone(kList);
      LVSetCurSel(kList, 0);
      LVEnsureVisible(kList, 0);
      movingSelection_ = false;
      return;
    case kEnd: {
      // The last frame begins one frame before the end: 3960 for 100 images at 25 fps.
      SeekPreview(ruler_.GetEnd() - frame);
      const int last = LVGetCount(kList) - 1;
      movingSelection_ = true;
      LVSelectNone(kList);
      LVSetCurSel(kList, last);
      LVEnsureVisible(kList, last);
      movingSelection_ = false;
      return;
    }
    case kPrevious: SeekPreview(cursor - frame); break;
    default: SeekPreview(cursor + frame); break;
  }
  MoveSelectionToCursor();
}

void LImageSequenceDialog::MoveSelectionToCursor() {
  // Several selected rows are the user's choice, perhaps for removal, and are not replaced by the
  // cursor's row.
  if (images_.empty() || LVGetSelCount(kList) > 1) return;
  const double frame = 1000.0 / GetFrameRateInUse();
  // At 25 fps position 130 falls in row 3, as 130 / 40 is 3.25. The end of the ruler would give
  // one row too many, hence the clamp.
  const int row = std::clamp(int(ruler_.GetPosition() / frame), 0, LVGetCount(kList) - 1);
  if (LVGetSelCount(kList) == 1 && LVGetCurSel(kList) == row) return;
  movingSelection_ = true;
  LVSelectNone(kList);
  LVSetCurSel(kList, row);
  LVEnsureVisible(kList, row);
  movingSelection_ = false;
}

void LImageSequenceDialog::SelectionChanged() {
  // Seeks for a single row chosen by the user. Changes made under movingSelection_ come from the
  // cursor itself, and during playback the player leads.
  if (movingSelection_ || IsPlaying() || LVGetSelCount(kList) != 1) return;
  const double frame = 1000.0 / GetFrameRateInUse();
  const int row = LVGetCurSel(kList);
  // The selection the window itself made for the cursor.
  if (int(ruler_.GetPosition() / frame) == row) return;
  SeekPreview(int(row * frame));
}

// The ruler reports a move of its cursor here; the position is already set, so list and player
// just follow.
void LImageSequenceDialog::tlnPositionChanged(unsigned int) {
  if (images_.empty()) return;
  MoveSelectionToCursor();
  if (player_ != nullptr) player_->Seek(ruler_.GetPosition(), false);
  EnableControls();
}

void LImageSequenceDialog::vpntfTime(int position, intptr_t) {
  // During a drag the user's position wins over the time the player reports.
  if (ruler_.IsCursorDragging()) return;
  ruler_.SetPositionNoNotify(std::min(position, ruler_.GetEnd()), true);
  // Times reported while paused, such as after a seek, leave the selection as it is.
  if (IsPlaying()) MoveSelectionToCursor();
}

void LImageSequenceDialog::vpntfEndOfStream(intptr_t) {
  // Paused first, so that IsPlaying is false when EnableControls unlocks the controls. The cursor
  // then rests on the last frame, from where the next play starts at 0.
  if (player_ != nullptr) player_->Pause();
  CmGoTo(kEnd);
  EnableControls();
}

// ---- Import ----

void LImageSequenceDialog::ShowFieldWarning(int id, const char* text, const char* caption) {
  int x = 0, y = 0, width = 0, height = 0;
  GetControlAbsoluteScreenPositionPixels(id, x, y);
  GetControlSize(id, width, height);
  BubbleTipShow(fieldTip_, id, text, x + width / 2, y + height, 2, caption);
  SetFocus(id);
}

// The checks of one number field before "Import", with the texts of its refusals.
struct LImageSequenceFieldRules {
  int id;
  double minimum, maximum;
  const char* notNumber;
  const char *tooLow, *tooLowCaption;
  const char *tooHigh, *tooHighCaption;
  // When set, a value out of range is also told in a message box with this line, since
  // the bubble alone is easily missed; null: the bubble only.
  const char* range;
};

bool LImageSequenceDialog::ValidateField(const LImageSequenceFieldRules& rules) {
  char text[260] = "";
  GetText(rules.id, text, sizeof text);
  double value = 0;
  // Judges the text as typed rather than the value of the control. Both the form check and the
  // conversion must succeed, so an empty or half-typed number does not get through as some other
  // value.
  if (!LParseIsSignedFloat(text) || !LDecimalInputControl::ParseNumber(text, value)) {
    ShowFieldWarning(rules.id, rules.notNumber, "Unacceptable Character");
    return false;
  }
  // The limits themselves are allowed. The shortest duration is 16.666... ms, so "16.67" passes
  // and "16.66" is refused.
  if (value < rules.minimum || value > rules.maximum) {
    const bool low = value < rules.minimum;
    const char* warning = low ? rules.tooLow : rules.tooHigh;
    const char* caption = low ? rules.tooLowCaption : rules.tooHighCaption;
    if (rules.range == nullptr) {
      ShowFieldWarning(rules.id, warning, caption);
      return false;
    }
    LAlert::DisplayOkWarning(GetWindowRef(), (std::string(warning) + "\n\n" + rules.range).c_str(), caption);
    // A window not active shows no bubble, and it is active again only once the box's
    // closing has been handled: the bubble follows on the timer.
    GetWindowRef()->Select();
    SetFocus(rules.id);
    // The texts are string literals handed over by ValidateRate and ValidateDuration, so the
    // pointers still hold when the timer fires, long after rules is gone.
    pendingWarning_ = {rules.id, warning, caption, kFieldWarningTries};
    TimerSet(kTimerFieldWarning, kFieldWarningDelay);
    return false;
  }
  return true;
}

bool LImageSequenceDialog::ValidateDuration() {
  return ValidateField({kDurationText, kMinimumDuration, kMaximumDuration, "Frame duration must be a decimal number.",
                        "Frame duration shorter than 16.67 milliseconds can slow down playback.",
                        "Frame Duration Is Too Short",
                        "Frame duration longer than 100 milliseconds will cause quality drop while encoding.",
                        "Frame Duration Is Too High",
                        "The field \"Frame duration (ms):\" takes values from 16.67 to 100 milliseconds."});
}

bool LImageSequenceDialog::ValidateRate() {
  return ValidateField({kRateText, kMinimumRate, kMaximumRate, "Frame rate must be a decimal number.",
                        "Frame rate lower than 10 will cause quality drop while encoding.", "Frame Rate Is Too Low",
                        "Frame rate higher than 60 can slow down playback.", "Frame Rate Is Too High", nullptr});
}

// Each refusal returns false and leaves the dialog open with its list intact. outputPath_ and
// cancelled_ are set at the very end, after the conversion has completed.
bool LImageSequenceDialog::CmOk() {
  if (IsPlaying()) return false;
  // A bubble still due from an earlier refusal would point at the wrong thing.
  TimerReset(kTimerFieldWarning);
  const bool byDuration = GetCheck(kDurationRadio);
  // A bad value in the field not in use does not block the import.
  if (byDuration ? !ValidateDuration() : !ValidateRate()) return false;
  const double rate = GetFrameRateInUse();
  // 10 images at 25 fps make 400 ms. An empty list has no test of its own: it counts as 0 ms here.
  if (int(1000.0 / rate * double(images_.size())) < kMinimumLength) {
    char message[128];
    std::snprintf(message, sizeof message, "Total image sequence duration must not be less than %ims.",
                  kMinimumLength);
    LAlert::DisplayOkWarning(GetWindowRef(), message, "Video Too Short");
    return false;
  }
  char typed[260] = "";
  GetText(kFileName, typed, sizeof typed);
  const std::string name = Trimmed(typed);
  if (name.empty()) {
    BubbleTipRun(kFileName, "You must enter a file name.", 0, nullptr);
    SetFocus(kFileName);
    return false;
  }

  // The longest name accepted has 239 bytes, since 239 + 16 = 255. A suffix adds at most 13 bytes,
  // " (", ten digits and ")", so stem is not cut off below.
  LFilePathBuffer folder, path;
  // Room for the name, a " (n)" suffix and the extension.
  if (name.size() + 16 > kNameMax || !GetOutputFolder(folder) ||
      std::strlen(folder) + name.size() + 18 >= sizeof path) {
    BubbleTipRun(kFileName, "The file name is too long.", 0, nullptr);
    SetFocus(kFileName);
    return false;
  }
  // Looks for the first free name: if Trip.avi and Trip (1).avi exist, the loop ends with suffix
  // 2. A folder that does not exist yet also makes access fail, so the plain name counts as free
  // there.
  int suffix = 0;
  for (;; ++suffix) {
    char stem[kNameMax + 1];
    if (suffix == 0)
      std::snprintf(stem, sizeof stem, "%s", name.c_str());
    else
      std::snprintf(stem, sizeof stem, "%s (%i)", name.c_str(), suffix);
    if (!LFile::_MakeFilePath(path, folder, stem, ".avi")) return false;
    if (access(path, F_OK) != 0) break;
  }
  if (suffix > 0) {
    char use[64];
    std::snprintf(use, sizeof use, "Use (%i) suffix", suffix);
    if (!LAlertWithButtonText::DisplayYesNo(GetWindowRef(), "A file with that name already exists.",
                                            "Filename Conflict", use, "Cancel"))
      return false;
  }

  // Stored before the conversion, so the entries are remembered even if it is stopped or fails.
  // The name goes in without its suffix, and the next import starts from the plain one.
  LUserSettingSetString(kSection, "FileName", name.c_str());
  LUserSettingSet<double>(kSection, "FrameDuration", duration_.GetValue(*this));
  LUserSettingSet<double>(kSection, "FrameRate", rate_.GetValue(*this));
  LUserSettingSet<bool>(kSection, "FrameRateRadio", !byDuration);

  if (player_ != nullptr) player_->Stop();
  // The folder is made only now, when the user has agreed to the name.
  if (!LFile::IsFolder(folder) && !LFile::CreateFolderTree(folder)) {
    LAlert::DisplayOkError(GetWindowRef(), "Conversion failed.", "Error");
    return false;
  }
  LImageSequenceSaveData save;
  save.images = images_;
  std::memcpy(save.outputPath, path, sizeof path);
  save.frameRate = rate;
  const LProcessResult result = ProcessRunAsDialog(GetWindowRef(), "Converting File", save);
  if (result != kLProcessCompleted) {
    // Stopping is the user's own doing and gets no message. In both cases the preview, stopped
    // above, is built again so that work can go on.
    if (result == kLProcessFailed) LAlert::DisplayOkError(GetWindowRef(), "Conversion failed.", "Error");
    RebuildPreview();
    return false;
  }
  std::memcpy(outputPath_, path, sizeof path);
  cancelled_ = false;
  return true;
}

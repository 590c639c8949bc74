/*
 * Shows a copy of the stored image sequence settings in controls and turns the controls back into
 * a record once the output folder has passed its checks. InitDialog splits the stored path into a
 * destination and a folder name, and ReadFolder joins the two again for SaveSettings. Between
 * those two calls the controls hold the user's choices; settings_ is read only while the dialog is
 * built. The picture size lives as the text of the selected resolution entry, which SaveSettings
 * scans back into numbers. An optional detector can supply a size, both at the start and on
 * request.
 */
#include "export/video_export_panel_image_sequence.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "export/export_format_detector.h"
#include "export/format_list_items.h"
#include "llib/gen/string_long.h"
#include "llib/gui/alert.h"
#include "llib/gui/file_browse.h"
#include "llib/sys/sandbox_bookmarks.h"
#include "ui/format_dialogs.h"

namespace {

// The position in this list is the stored Format, and EnableControls counts on JPG being entry 0.
constexpr const char* kFormats[] = {"JPG", "PNG"};
// Runs in parallel with kQualityValues: the selected index looks up the number to store, so both
// lists must change together, as must the count of 5 in QualityIndex and SaveSettings.
constexpr const char* kQualities[] = {"Best", "High", "Average", "Low", "Poor"};
// What each quality entry stores, and the lowest stored quality that selects it.
constexpr int kQualityValues[] = {100, 85, 70, 50, 30};
// SaveSettings reads the size out of the chosen text, so the numbers written here are the ones
// that get stored.
constexpr const char* kResolutions[] = {"854 x 480 - YouTube 480p",  "768 x 576 - TV PAL",
                                        "640 x 480 - TV NTSC",       "1024 x 576 - TV Wide",
                                        "1280 x 720 - YouTube 720p", "1920 x 1080 - YouTube 1080p"};
constexpr const char* kCaption = "Qumara Video Editor";

// Walks from the best entry down and takes the first whose value is not above the quality: 90
// fails 100 but reaches 85, giving index 1. Below 30 or above 100 the result is -1, which selects
// nothing.
int QualityIndex(int quality) {
  for (int i = 0; i < 5; ++i) {
    if (quality >= kQualityValues[i]) return quality > 100 ? -1 : i;
  }
  return -1;
}

// A folder that exists is shown as the first free "<name> <n>" beside it, the stored
// number and a space before it dropped, so that an export does not write into it again.
void MakeFreeFolderPath(LFilePathBuffer& path) {
  // A path that is not yet a folder keeps its number: a missing "clip 7" stays "clip 7".
  if (!LFile::IsFolder(path)) return;
  LFilePathBuffer stripped;
  snprintf(stripped, sizeof stripped, "%s", path);
  size_t length = strlen(stripped);
  while (length > 1 && isdigit(static_cast<unsigned char>(stripped[length - 1]))) --length;
  if (length > 1 && stripped[length - 1] == ' ') --length;
  stripped[length] = 0;
  // The count restarts at 1 rather than going on from the dropped number, so an existing "movie 3"
  // becomes "movie 1" if that is free.
  for (int n = 1; LFile::IsFolder(path); ++n) {
    // snprintf returns the length it needed, so a result that reaches the buffer size means a cut
    // path. An empty path is handed back instead of a wrong one.
    if (snprintf(path, sizeof path, "%s %d", stripped, n) >= int(sizeof path)) {
      path[0] = 0;
      return;
    }
  }
}

// Whether the folder holds anything but hidden entries.
bool HoldsVisibleEntries(const char* folder) {
  LFile::FolderIteratorAllFiles entries;
  // A folder that cannot be opened counts as holding nothing, so SaveSettings goes on to its write
  // test without the overwrite question.
  if (!entries.Open(folder)) return false;
  do {
    if (!entries.IsDotFolder() && !entries.IsHiddenFolder()) return true;
  } while (entries.Next());
  return false;
}

}  // namespace

void LVideoExportPanelImageSequence::InitDialog() {
  AddStatic(kDestinationLabel, "Save Destination:");
  AddInput(kDestination, 0, 0, 100);
  AddButton(kBrowse, "Browse...");
  AddStatic(kFolderLabel, "Output Folder:");
  AddInput(kFolderName, 0, 0, 100);
  AddStatic(kFormatLabel, "Format:");
  AddPullDownList(kFormat);
  AddStatic(kQualityLabel, "Quality:");
  AddPullDownList(kQuality);
  AddStatic(kResolutionLabel, "Resolution:");
  AddPullDownList(kResolution);
  AddButton(kDetect, "Detect...");
  // The button is created even without a detector and only hidden, so LayoutControls can measure
  // and move it in either case.
  ShowControl(kDetect, detector_ != nullptr);
  for (const char* text : kFormats) PDLAddString(kFormat, text);
  for (const char* text : kQualities) PDLAddString(kQuality, text);
  for (const char* text : kResolutions) PDLAddString(kResolution, text);
  PDLAddString(kResolution, kLCustomListItem);

  LFilePathBuffer shown, folder, name;
  snprintf(shown, sizeof shown, "%s", settings_.FilePath);
  // The disk is searched for a free name only where access is allowed; otherwise the stored name
  // is shown even if its folder exists. The search uses the path as stored, before the next step
  // rewrites it.
  if (LSandboxBookmarkManager::IsAccessAllowedByEntitlement(shown)) MakeFreeFolderPath(shown);
  if (LFile::IsPathInSandbox(shown)) LFile::MakeNonSandboxedFilePath(shown, shown);
  LFile::_GetFolderFromPath(folder, shown);
  LFile::_GetFileFromPath(name, shown);
  SetText(kDestination, folder);
  SetText(kFolderName, name);

  PDLSetCurSel(kFormat, settings_.Format == 0 ? 0 : 1);
  PDLSetCurSel(kQuality, QualityIndex(settings_.JPGQuality));
  SetResolution(settings_.Width, settings_.Height);
  // A project's first export proposes the project's own size.
  int width = 0, height = 0;
  double rate = 0;
  // The stored size is already selected, so it remains when the detector proposes nothing, fails
  // or gives a size that is not positive.
  if (detector_ && detector_->ProposesSequenceFormat() &&
      detector_->GetSequenceFormat(GetHost() ? *GetHost() : *this, width, height, rate) && width > 0 && height > 0)
    SetResolution(width, height);
  HandleControlEvent(kLNotifyPullDownChosen, kResolution, kResolutionChosen);
  HandleControlEvent(kLNotifyPullDownChosen, kFormat, kFormat);
  EnableControls();
}

// A listed size selects its entry, so 640 x 480 shows as "640 x 480 - TV NTSC"; one like 1000 x
// 500 becomes the custom entry. The list must already be filled.
void LVideoExportPanelImageSequence::SetResolution(int width, int height) {
  const int index = LFindResolutionItem(*this, kResolution, width, height);
  if (index >= 0)
    PDLSetCurSel(kResolution, index);
  else
    AddCustomResolution(width, height);
}

void LVideoExportPanelImageSequence::AddCustomResolution(int width, int height) {
  char text[260];
  LFormatResolutionText(text, width, height);
  LReplaceCustomListItem(*this, kResolution, text);
}

bool LVideoExportPanelImageSequence::IsCustomSelected(int id) {
  return LIsCustomItemSelected(*this, id);
}

// Quality applies to JPG only. The selection survives a switch to PNG and is still stored.
void LVideoExportPanelImageSequence::EnableControls() {
  EnableControl(kQuality, PDLGetCurSel(kFormat) == 0);
}

void LVideoExportPanelImageSequence::Command(int command, int notification) {
  (void)notification;
  switch (command) {
    case kResolutionChosen:
      if (IsCustomSelected(kResolution)) {
        // The dialog starts at 640 x 480 whatever was selected before. Cancelling it leaves the
        // "Custom" entry itself selected.
        LCustomResolutionDlg dialog(640, 480, false);
        if (dialog.Open(GetHost() ? *GetHost() : *this))
          AddCustomResolution(dialog.GetWidth(), dialog.GetHeight());
      }
      break;
    case kDetect: {
      int width = 0, height = 0;
      double rate = 0;
      if (detector_ && detector_->DetectFormat(GetHost() ? *GetHost() : *this, width, height, rate))
        SetResolution(width, height);
      break;
    }
    case kBrowse: {
      LFilePathBuffer folder = {};
      GetText(kDestination, folder, sizeof folder);
      if (LFileBrowse::BrowseFolder(this, folder, "Select a folder to store your images:", nullptr))
        SetText(kDestination, folder);
      break;
    }
    default:
      break;
  }
  // A format change has no case above; this call is what makes the quality list follow it.
  EnableControls();
}

// Both texts are read at full length so that a destination too long for a path buffer is refused,
// not cut. A slash is refused because "a/b" would name a folder inside another one.
bool LVideoExportPanelImageSequence::ReadFolder(LFilePathBuffer& out) {
  LStringLongTemplate<char> destination, name;
  GetText(kDestination, destination);
  GetText(kFolderName, name);
  // Without a name the destination itself would be the folder the export replaces.
  if (!name.GetString()[0] || strchr(name.GetString(), '/') != nullptr ||
      strlen(destination.GetString()) >= kLFilePathSize ||
      !LFile::_MakeFilePath(out, destination.GetString(), name.GetString())) {
    PopupControlDataInvalid(kFolderName, "Please enter a name for the output folder.");
    return false;
  }
  return true;
}

// The record is written only after the last check, so each early return leaves it as it was. A
// folder created on the way stays, even if the write test then fails.
bool LVideoExportPanelImageSequence::SaveSettings(
    LVideoExportSettings::tagImageSequence& settings) {
  LFilePathBuffer folder;
  if (!ReadFolder(folder)) return false;
  if (LFile::IsFolder(folder)) {
    if (HoldsVisibleEntries(folder) &&
        !LAlertWithButtonText::DisplayYesNoWarning(
            GetWindowRef(),
            "The destination folder is not empty. Saving an image sequence to "
            "this folder may overwrite existing files. Continue?",
            kCaption, "Continue", "Cancel"))
      return false;
  } else {
    if (!LAlertWithButtonText::DisplayOkCancel(GetWindowRef(),
                                               "The destination folder does not exist. Create it?",
                                               kCaption, "Create Folder", "Cancel"))
      return false;
    // What counts is that the folder exists afterwards: a failed call is accepted if the folder is
    // there anyway.
    if (!LFile::CreateFolderTree(folder) && !LFile::IsFolder(folder)) {
      PopupControlDataInvalid(kDestination, "The folder could not be created.");
      return false;
    }
  }
  // The images are made in a folder beside it and moved in when complete.
  LFilePathBuffer parent;
  if (!LFile::TestFolderWritable(folder) || !LFile::_GetFolderFromPath(parent, folder) ||
      !LFile::TestFolderWritable(parent[0] != 0 ? parent : "/")) {
    char message[64 + kLFilePathSize];
    snprintf(message, sizeof message, "The specified folder cannot be written to:\n%s", folder);
    LAlert::DisplayOkError(GetWindowRef(), message, kCaption);
    return false;
  }
  const int quality = PDLGetCurSel(kQuality);
  char text[260];
  PDLGetText(kResolution, text);
  int width = 1024, height = 576;
  // Both numbers are set again on failure so that a half-read size cannot get through. The bare
  // "Custom" entry ends here as 1024 x 576.
  if (!LScanResolutionText(text, width, height)) width = 1024, height = 576;
  snprintf(settings.FilePath, sizeof settings.FilePath, "%s", folder);
  settings.Format = std::max(0, PDLGetCurSel(kFormat));
  // Without a selection, as after a stored 29 or 150, the quality becomes 85.
  settings.JPGQuality = quality >= 0 && quality < 5 ? kQualityValues[quality] : 85;
  settings.Width = width;
  settings.Height = height;
  return true;
}

void LVideoExportPanelImageSequence::LayoutControls(int x, int y, int width, int height) {
  (void)height;
  int labelWidth = 0;
  for (int id : {kDestinationLabel, kFolderLabel, kFormatLabel, kQualityLabel, kResolutionLabel})
    labelWidth = std::max(labelWidth, MeasureStaticTextWidthPixels(id) + 8);
  const int buttonWidth =
      std::max(MeasureButtonWidthPixels(kBrowse), MeasureButtonWidthPixels(kDetect));
  // The 30 pixels taken off the field are the left margin, the gap before the button and the right
  // margin, 10 each. With a width of 680, labels of 120 and buttons of 90 the field gets 440; it
  // never goes below 60.
  const int left = x + 10, field = left + labelWidth;
  const int fieldWidth = std::max(60, width - labelWidth - buttonWidth - 30);
  const int rows[][3] = {{kDestinationLabel, kDestination, kBrowse},
                         {kFolderLabel, kFolderName, 0},
                         {kFormatLabel, kFormat, 0},
                         {kQualityLabel, kQuality, 0},
                         {kResolutionLabel, kResolution, kDetect}};
  int top = y + 10;
  for (const auto& row : rows) {
    MoveControlPixels(row[0], left, top + 3, labelWidth, 18);
    MoveControlPixels(row[1], field, top, fieldWidth, 22);
    if (row[2] != 0) MoveControlPixels(row[2], field + fieldWidth + 10, top, buttonWidth, 22);
    top += 32;
  }
}

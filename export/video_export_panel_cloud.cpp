/*
 * Edits one cloud upload record: output name, preset and account link. The constructor copies the
 * record, InitDialog fills the controls from that copy, and SaveSettings hands a new record back
 * once its checks pass. Saving needs linked_, which CheckCloudLinked sets, so that check has to
 * run, directly or through the link button, before SaveSettings can succeed.
 */
#include "export/video_export_panel_cloud.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "llib/gen/string_long.h"
#include "llib/gui/progress_dialog.h"
#include "llib/net/cloud.h"
#include "llib/unix/file.h"

// A serviceType other than kLExportGoogleDrive selects Dropbox.
LVideoExportPanelCloud::LVideoExportPanelCloud(const LVideoExportSettings::tagUpload::tagCloud& settings, bool flag,
                                               LVideoExportFormatDetector* detector, int serviceType)
    : LEmbeddedWindow(false, false, flag),
      settings_(settings),
      detector_(detector),
      kind_(serviceType == kLExportGoogleDrive ? LWebServiceKind::kGoogleDrive : LWebServiceKind::kDropbox) {}

LVideoExportPanelCloud::~LVideoExportPanelCloud() = default;

platform::ui::Window* LVideoExportPanelCloud::Parent() {
  return GetHost() != nullptr ? GetHost()->GetWindowRef() : GetWindowRef();
}

void LVideoExportPanelCloud::InitDialog() {
  AddStatic(kFileNameLabel, "Output Filename:");
  AddInput(kFileName, 0, 0, 100);
  AddButton(kLink, "Link Account...");
  AddStatic(kLinkState, "");
  const char* list = kind_ == LWebServiceKind::kGoogleDrive ? "GoogleDrivePresets" : "DropboxPresets";
  // Lives from here to DestroyDialog; SaveSettings and LayoutControls therefore test the pointer
  // first.
  presetPanel_ = std::make_unique<LPresetPanelComputer>(list, detector_, false);
  presetPanel_->Init(*this);
  presetPanel_->SetActivePreset(settings_.Preset);
  AddTool(tips_, kLink, "Sign in to the account that the video is uploaded to");
  LFilePathBuffer name = {};
  // Only the name part is shown. The folder stays in settings_.FilePath, where SaveSettings
  // fetches it again.
  LFile::_GetFileNameFromPath(name, settings_.FilePath);
  SetText(kFileName, name);
}

void LVideoExportPanelCloud::DestroyDialog() {
  if (presetPanel_) presetPanel_->Destroy();
  presetPanel_.reset();
}

void LVideoExportPanelCloud::CheckCloudLinked() {
  LCloud cloud(kind_);
  bool linked = false;
  {
    LProcessDialogRunInterface dialog("Checking Account", Parent());
    // Any result but kLProcessCompleted counts as not linked, whatever the call left in the flag.
    if (cloud.TestAuthorizationStatus(dialog, &linked) != kLProcessCompleted) linked = false;
  }
  // Set after a failed check too: it tells that the question was asked, not how it was answered.
  linkChecked_ = true;
  linked_ = linked;
  SetStaticText(kLinkState, linked ? "Linked" : "Not linked");
}

void LVideoExportPanelCloud::Command(int command, int notification) {
  (void)notification;
  if (command != kLink) return;
  LCloud cloud(kind_);
  {
    LProcessDialogRunInterface dialog("Linking Account", Parent());
    cloud.AuthorizeApplication(dialog);
  }
  // The sign-in's own result is not read; label and linked_ follow what the service answers now.
  CheckCloudLinked();
}

bool LVideoExportPanelCloud::SaveSettings(LVideoExportSettings::tagUpload::tagCloud& settings) {
  LStringLongTemplate<char> name;
  GetText(kFileName, name);
  name.TrimWhiteSpace();
  const char* text = name.GetString();
  // The name has to be a single path component, so a slash, "." and ".." are refused along with an
  // empty name. The length is in bytes, and >= keeps room for the terminating zero.
  if (text[0] == 0 || strchr(text, '/') != nullptr || strcmp(text, ".") == 0 || strcmp(text, "..") == 0 ||
      strlen(text) >= sizeof settings_.FileName) {
    PopupControlDataInvalid(kFileName, "Please enter a valid file name.", "File Name Is Required");
    return false;
  }
  if (!linked_) {
    PopupControlDataInvalid(kLink, "Authorization required.");
    return false;
  }
  // Work goes on in a copy, so a refusal further down leaves both the caller's record and
  // settings_ unchanged.
  LVideoExportSettings::tagUpload::tagCloud copy = settings_;
  if (!presetPanel_ || !presetPanel_->SaveSettings(copy.Preset)) return false;
  char extension[260] = {};
  presetPanel_->GetFileExtension(extension);
  LFilePathBuffer fileName, folder = {}, path;
  // The extension can make a name that passed the first test too long, so the size is tested
  // again; the memcpy below relies on it.
  if (!LFile::_ApplyNewFileExtension(fileName, text, extension) || strlen(fileName) >= sizeof copy.FileName) {
    PopupControlDataInvalid(kFileName, "Please enter a valid file name.", "File Name Is Required");
    return false;
  }
  memcpy(copy.FileName, fileName, strlen(fileName) + 1);
  // The stored path keeps its folder: it names the file the next time the panel opens.
  LFile::_GetFolderFromPath(folder, settings_.FilePath);
  if (LFile::_MakeFilePath(path, folder, fileName)) snprintf(copy.FilePath, sizeof copy.FilePath, "%s", path);
  settings = copy;
  // Keeps the panel's copy in step, so another save starts from the values accepted last.
  settings_ = copy;
  return true;
}

// Two fixed rows take the top 70 pixels and the preset panel gets the rest, never less than 0.
// With a 100 pixel label and a width of 400 the name field is 400 - 100 - 20 = 280 wide and ends
// 10 pixels before the right edge.
void LVideoExportPanelCloud::LayoutControls(int x, int y, int width, int height) {
  const int labelWidth = MeasureStaticTextWidthPixels(kFileNameLabel) + 8;
  const int linkWidth = MeasureButtonWidthPixels(kLink);
  const int left = x + 10, field = left + labelWidth;
  MoveControlPixels(kFileNameLabel, left, y + 13, labelWidth, 18);
  MoveControlPixels(kFileName, field, y + 10, std::max(60, width - labelWidth - 20), 22);
  MoveControlPixels(kLink, field, y + 40, linkWidth, 22);
  MoveControlPixels(kLinkState, field + linkWidth + 10, y + 43, 120, 18);
  if (presetPanel_) presetPanel_->MovePixels(x, y + 70, width, std::max(0, height - 70));
}

/*
 * Shows a destination as a folder and a file name, with a preset panel below, and turns the fields
 * back into one path on saving. The preset panel reports its format's extension through an
 * inter-window message, and ReadPath puts that extension on the typed name. SaveSettings runs
 * path, folder, overwrite, preset and encoder checks in that order, stopping at the first refusal.
 * The derived stereoscopic panel builds on the same steps and adds its own fields after the base
 * has succeeded.
 */
#include "export/video_export_panel_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "export/export_file_names.h"
#include "llib/gen/string_long.h"
#include "llib/gui/alert.h"
#include "llib/gui/file_browse.h"

namespace {

constexpr const char* kNameMessage = "Please enter a valid file name.";
constexpr const char* kNameTitle = "File Name Is Required";
constexpr const char* kCaption = "Qumara Video Editor";

// The field's text without white space at either end; false when it is too long for a path.
bool ReadField(LWindow& window, int id, LFilePathBuffer& out) {
  LStringLongTemplate<char> text;
  window.GetText(id, text);
  text.TrimWhiteSpace();
  // A text of exactly kLFilePathSize characters is refused too, because the terminating null needs
  // a place. On failure out is left unwritten.
  if (strlen(text.GetString()) >= kLFilePathSize) return false;
  snprintf(out, sizeof out, "%s", text.GetString());
  return true;
}

}  // namespace

// The list name and path are copied, but the detector is kept as a bare pointer and never deleted
// here, so it must outlive its use by the preset panel.
LVideoExportPanelBase::LVideoExportPanelBase(const char* listName, const char* path,
                                             LVideoExportFormatDetector* detector)
    : detector_(detector) {
  snprintf(listName_, sizeof listName_, "%s", listName);
  snprintf(path_, sizeof path_, "%s", path);
}

LVideoExportPanelBase::~LVideoExportPanelBase() = default;

void LVideoExportPanelBase::InitDialog() {
  AddStatic(kSaveToLabel, "Save to:");
  AddInput(kFolder, 0, 0, 100);
  AddButton(kBrowse, "Browse...");
  // Tab visits controls in the order they are made: the name's row, below the folder's,
  // before the preset panel below it.
  AddStatic(kFileNameLabel, "Output Filename:");
  AddInput(kFileName, 0, 0, 100);
  // Before the preset panel exists: it names its format while it loads.
  HandleInterWinMessage(*this, LPresetPanelBase::kFormatChangedMessage);
  // A virtual call, which is why the panel is made here and not in the constructor, where the
  // derived override could not be reached.
  presetPanel_ = MakePresetPanel(listName_, detector_);
  presetPanel_->Init(*this);

  LFilePathBuffer shown, folder, name;
  snprintf(shown, sizeof shown, "%s", path_);
  // May change the name in the buffer to one that is free: with "movie.mp4" and "movie 1.mp4" on
  // disk, either of them becomes "movie 2.mp4". It works on the local copy, so path_ keeps the
  // stored value.
  LVideoExportCheckFileExists(shown);
  if (LFile::IsPathInSandbox(shown)) LFile::MakeNonSandboxedFilePath(shown, shown);
  LFile::_GetFolderFromPath(folder, shown);
  LFile::_GetFileNameFromPath(name, shown);
  ShowFolder(folder);
  SetText(kFileName, name);
}

void LVideoExportPanelBase::ShowFolder(const char* folder) {
  SetText(kFolder, folder);
  // A path longer than the field shows from its start, where it begins to say where it is.
  SetTextSelection(kFolder, 0);
}

void LVideoExportPanelBase::DestroyDialog() {
  // The child window is destroyed before its object is released. The other methods test
  // presetPanel_ for null, so they may still be called afterwards.
  if (presetPanel_) presetPanel_->Destroy();
  presetPanel_.reset();
}

void LVideoExportPanelBase::SetActivePreset(char* key) {
  if (presetPanel_) presetPanel_->SetActivePreset(key);
}

void LVideoExportPanelBase::EvInterWinMessage(int id, intptr_t value1, intptr_t value2) {
  (void)value1;
  // value2 carries a pointer to the extension's text, which is copied at once so that nothing
  // depends on the sender keeping it.
  if (id == LPresetPanelBase::kFormatChangedMessage && value2 != 0)
    snprintf(extension_, sizeof extension_, "%s", reinterpret_cast<const char*>(value2));
}

void LVideoExportPanelBase::Command(int command, int notification) {
  (void)notification;
  if (command != kBrowse) return;
  LFilePathBuffer folder = {};
  // A folder text too long for a path starts the browser with an empty folder instead.
  if (!ReadField(*this, kFolder, folder)) folder[0] = 0;
  if (LFileBrowse::BrowseFolder(this, folder, "Select the output folder", nullptr))
    ShowFolder(folder);
}

// Both fields are read before either is judged, and the name is judged first, so when both are bad
// the popup appears at the name.
bool LVideoExportPanelBase::ReadPath(LFilePathBuffer& out) {
  LFilePathBuffer folder, name;
  const bool folderRead = ReadField(*this, kFolder, folder);
  const bool nameRead = ReadField(*this, kFileName, name);
  // A relative folder would land beside whatever the program's working folder is, and a
  // name with a separator somewhere the folder field does not show.
  int refused = 0;
  // The order of the tests matters: a failed ReadField leaves its buffer unset, and the short
  // circuit keeps that buffer from being looked at. The extension replaces a typed one, so
  // "clip.avi" with ".mov" gives "clip.mov".
  if (!nameRead || !name[0] || strchr(name, '/') != nullptr)
    refused = kFileName;
  else if (!folderRead || folder[0] != '/')
    refused = kFolder;
  else if (!LFile::_MakeFilePath(out, folder, name) ||
           (extension_[0] && !LFile::_ApplyNewFileExtension(out, out, extension_)))
    refused = kFileName;
  if (refused != 0) PopupControlDataInvalid(refused, kNameMessage, kNameTitle);
  return refused == 0;
}

bool LVideoExportPanelBase::CheckFolder(const char* target) {
  LFilePathBuffer folder;
  if (!LFile::_GetFolderFromPath(folder, target)) return false;
  // A plain file standing where the folder should be does not count as missing, so no offer to
  // create is made and the test below refuses it.
  const bool missing = !LFile::IsFolder(folder) && !LFile::TestFileExists(folder);
  if (missing) {
    if (!LAlertWithButtonText::DisplayOkCancel(GetWindowRef(),
                                               "The destination folder does not exist. Create it?",
                                               kCaption, "Create Folder", "Cancel"))
      return false;
    LFile::CreateFolderTree(folder);
  }
  // Looks at the disk again rather than at a result from the creation, so a folder that could not
  // be made ends in the error below.
  if (LFile::IsFolder(folder) && LFile::TestFolderWritable(folder)) return true;
  char message[64 + kLFilePathSize];
  snprintf(
      message, sizeof message, "%s\n%s",
      missing ? "The folder could not be created:" : "The specified folder cannot be written to:",
      folder);
  LAlert::DisplayOkError(GetWindowRef(), message, kCaption);
  return false;
}

// The target and key stay in local buffers until every check has passed. The caller's preset
// buffer must hold 260 characters, since its size cannot be seen through the pointer.
bool LVideoExportPanelBase::SaveSettings(LFilePathBuffer& path, char* preset) {
  LFilePathBuffer target;
  if (!presetPanel_ || !ReadPath(target) || !CheckFolder(target)) return false;
  if (LFile::TestFileExists(target) &&
      !LAlertWithButtonText::DisplayOkCancel(GetWindowRef(),
                                             "There is already a file at the destination you have "
                                             "chosen. Would you like to overwrite?",
                                             kCaption, "Overwrite", "Cancel"))
    return false;
  char key[260] = {};
  if (!presetPanel_->SaveSettings(key)) return false;
  LStringLongTemplate<char> message;
  if (!presetPanel_->GetOutputSettings().Validate(message)) {
    PopupBoxWarning(message.GetString(), "Encoder Settings");
    return false;
  }
  snprintf(path, sizeof path, "%s", target);
  snprintf(preset, 260, "%s", key);
  return true;
}

void LVideoExportPanelBase::LayoutControls(int x, int y, int width, int height) {
  const int labelWidth = std::max(MeasureStaticTextWidthPixels(kSaveToLabel),
                                  MeasureStaticTextWidthPixels(kFileNameLabel)) +
                         8;
  const int browseWidth = MeasureButtonWidthPixels(kBrowse);
  const int left = x + 10, inputLeft = left + labelWidth;
  MoveControlPixels(kSaveToLabel, left, y + 13, labelWidth, 18);
  // The 30 pixels are the left margin, the gap before the button and the right margin, 10 each. In
  // a narrow window the field stops shrinking at 60.
  MoveControlPixels(kFolder, inputLeft, y + 10, std::max(60, width - labelWidth - browseWidth - 30),
                    22);
  MoveControlPixels(kBrowse, x + width - 10 - browseWidth, y + 10, browseWidth, 22);
  MoveControlPixels(kFileNameLabel, left, y + 43, labelWidth, 18);
  MoveControlPixels(kFileName, inputLeft, y + 40, std::max(60, width - labelWidth - 20), 22);
  if (presetPanel_) presetPanel_->MovePixels(x, y + 70, width, std::max(0, height - 70));
}

void LVideoExportPanelStereoscopic::InitDialog() {
  // Must come first: it creates the preset panel that the next two steps work on.
  LVideoExportPanelBase::InitDialog();
  SetActivePreset(settings_.Preset);
  if (auto* panel = static_cast<LPresetPanelStereoscopic*>(GetPresetPanel()))
    panel->SetExtraParameters(settings_);
}

bool LVideoExportPanelStereoscopic::SaveSettings(LVideoExportSettings::tagStereoscopic& settings) {
  if (!LVideoExportPanelBase::SaveSettings(settings.FilePath, settings.Preset)) return false;
  // The pointer needs no test here, because the base call returns false when there is no preset
  // panel.
  static_cast<LPresetPanelStereoscopic*>(GetPresetPanel())->SaveExtraSettings(settings);
  return true;
}

// The effects dialog's chain files: ".vfc" for video chains, ".afc" for sound chains, in
// the folder stored as "Settings"/"EffectsFolder". A file read from outside is taken only
// when the whole of it is readable; until then nothing in the dialog changes.
#include <climits>
#include <cstring>

#include "llib/gen/utf8_text.h"
#include "llib/gui/alert.h"
#include "llib/gui/file_browse.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/load_text.h"
#include "project/clip.h"
#include "ui/effects_dialog.h"

namespace {

constexpr const char* kFolderSection = "Settings";
constexpr const char* kFolderKey = "EffectsFolder";

// The result is the stored folder, or the documents folder when the setting can't be read or is
// empty. If the documents folder is unknown too, the result is an empty string.
void GetChainFolder(LFilePathBuffer& folder) {
  LFilePathBuffer documents{};
  if (!LFile::GetUserDocumentsFolder(documents)) documents[0] = 0;
  if (!LUserSettingGetText(kFolderSection, kFolderKey, documents, folder, sizeof folder) || !folder[0])
    std::memcpy(folder, documents, sizeof documents);
}

}  // namespace

// The dot is part of the text, to match what _GetFileExtensionFromPath gives; the save panel is
// handed the name without it, hence the + 1 there.
const char* QMEffectsDialog::ChainExtension() const { return video_ ? ".vfc" : ".afc"; }

void QMEffectsDialog::CmSaveChain() {
  if (working_ == nullptr) return;
  LFilePathBuffer folder{}, path{};
  GetChainFolder(folder);
  const char* filter =
      video_ ? "Video Effect Chain files (.vfc)\0*.vfc;\0\0" : "Audio Effect Chain files (.afc)\0*.afc;\0\0";
  if (!LFileBrowse::BrowseSaveFilePathOverwrite(this, path, "Save effect chain to file", folder, filter,
                                                ChainExtension() + 1))
    return;
  // The folder is stored as soon as a file is chosen, so it is remembered even if the save then
  // fails.
  LUserSettingSetString(kFolderSection, kFolderKey, folder);
  SaveChainToPath(path);
}

// Returns true only when the file was written. In a video dialog "look" becomes "look.vfc", while
// "look.txt" is refused with an alert.
bool QMEffectsDialog::SaveChainToPath(const char* chosen) {
  if (working_ == nullptr) return false;
  std::string path = chosen;
  LFilePathBuffer extension{};
  LFile::_GetFileExtensionFromPath(extension, chosen);
  if (!extension[0]) {
    // A name typed without its extension is saved with it, never silently not at all.
    path += ChainExtension();
  } else if (std::strcmp(extension, ChainExtension()) != 0) {
    LAlert::DisplayOkError(GetWindowRef(),
                           video_ ? "A Video Effect Chain can only be saved to a file with an extension of .vfc"
                                  : "An Audio Chain can only be saved to a file with an extension of .afc",
                           "Wrong File Extension");
    return false;
  }
  // The length is tested after the extension is added. PATH_MAX counts the ending zero, so the
  // longest path let through has PATH_MAX - 1 characters.
  if (path.size() >= PATH_MAX || !working_->GetEffectChain().SaveToFile(path.c_str(), 1)) {
    LAlert::DisplayOkError(GetWindowRef(), "Failed to save effect chain to file.", "Failed To Save");
    return false;
  }
  return true;
}

void QMEffectsDialog::CmLoadChain() {
  if (working_ == nullptr) return;
  // An empty chain has nothing to lose, so the question is skipped for it.
  if (!working_->GetEffectChain().effects.IsEmpty() &&
      !LAlertWithButtonText::DisplayOkCancel(GetWindowRef(),
                                             "If you load an effect chain the existing one will be lost unless saved "
                                             "first.",
                                             "Confirm", "Continue Loading", "Cancel"))
    return;
  LFilePathBuffer folder{}, path{};
  GetChainFolder(folder);
  const char* filter =
      video_ ? "Video Effect Chain files (.vfc)\0*.vfc;\0\0" : "Audio Effect Chain files (.afc)\0*.afc;\0\0";
  if (!LFileBrowse::BrowseReadFilePath(this, path, "Choose an Effect Chain file", folder, filter)) return;
  LUserSettingSetString(kFolderSection, kFolderKey, folder);
  LoadChainFromPath(path);
}

bool QMEffectsDialog::LoadChainFromPath(const char* path) {
  if (working_ == nullptr) return false;
  const size_t length = std::strlen(path);
  LFilePathBuffer extension{};
  // A path too long for the buffer skips this block and is refused below as a file that can't be
  // opened.
  if (length < PATH_MAX) {
    LFile::_GetFileExtensionFromPath(extension, path);
    if (!extension[0]) return false;
    if (std::strcmp(extension, ChainExtension()) != 0) {
      LAlert::DisplayOkError(GetWindowRef(),
                             video_ ? "This file isn't a Video Effect Chain file. It should have a file extension of .vfc"
                                    : "This file isn't an Audio Effect Chain file. It should have a file extension of "
                                      ".afc",
                             "Can't Load File");
      return false;
    }
  }
  // Read whole into a chain of its own first: a refused file leaves the chain, the panels
  // and the undo history as they were.
  LEffectChain loaded;
  LEffectChainLoadReport report;
  int version = 0;
  bool read = length < PATH_MAX && loaded.LoadFromFile(path, version, &report);
  if (read) {
    // The file is read a second time as plain text to check its encoding: the valid UTF-8 prefix
    // must be as long as the text. A lone E9 byte before an "&" ends the prefix early, and the
    // file is refused even if its fields could be parsed.
    LStringLongTemplate<char> text;
    read = LLoadText(path, text) && text.GetString() != nullptr &&
           LUTF8ValidPrefixLength(text.GetString()) == size_t(text.GetLength()) && report.damagedEffects == 0 &&
           !report.damagedFields;
  }
  if (!read) {
    // The alert speaks of damage only if the loader reported some; bad encoding and unreadable
    // files get the open failure.
    LAlert::DisplayOkError(GetWindowRef(),
                           report.damagedFields || report.damagedEffects
                               ? "This effect chain file is damaged or incomplete and was not loaded."
                               : "Failed to open file.",
                           "Error");
    return false;
  }
  // Chains are saved here as version 1, so 2 or more means a format this code doesn't know. This
  // is the last refusal before the dialog changes.
  if (version >= 2) {
    LAlert::DisplayOkError(
        GetWindowRef(),
        "This effect chain file was created with a newer version of Qumara and so can't be loaded in this version.",
        "Failed To Load");
    return false;
  }
  // Taken while the old chain is still in the working clip, so Undo brings it back.
  PrepareUndo();
  LEffectChain& chain = working_->GetEffectChain();
  // Speed, volumes and mute belong to the clip, not to its effects.
  const double speed = chain.speed;
  const bool pitch = chain.audioPitchChange;
  const LdB<float> left = chain.GetVolumeLeft(), right = chain.GetVolumeRight();
  const bool mute = chain.IsMute();
  // The widget and the panels go before the effects they work on are replaced; serials_ is keyed
  // by panel, so it is emptied with them.
  DetachWidget();
  container_.GetList().Clear();
  serials_.clear();
  chain.effects.Assign(loaded.effects);
  chain.fadePoints.Assign(loaded.fadePoints);
  chain.speed = speed;
  chain.audioPitchChange = pitch;
  chain.SetVolume(left, right);
  chain.SetMute(mute);
  // The edit clip is brought level with the working one, so the new undo point holds the loaded
  // chain; then the panels are rebuilt with index 0, the top one.
  CopyEffectValuesToProject();
  ReloadEffectsList(0);
  return true;
}

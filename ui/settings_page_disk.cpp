/*
 * Fills the Disk page from the settings, checks the typed folders and the cache limit on OK, and
 * writes the settings only once the checks have passed. Validate may already create folders on
 * disk, and it leaves the resolved cache folder in newCacheFolder_ for Store, where an empty
 * string means no change. Store therefore has to follow a successful Validate. The browse handlers
 * write only to the inputs, so a browsed folder goes through the same checks on OK as a typed one.
 */
#include "ui/settings_page_disk.h"

#include <sys/stat.h>

#include <cstring>

#include "engine/cache_manager.h"
#include "llib/gui/alert.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/process_dialog.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/sandbox_bookmarks.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"

namespace {

using P = QMSettingsPageDisk;
constexpr const char* kSection = "Settings";
constexpr const char* kCantWrite = "Can not write to specified folder. Please select different folder.";
constexpr const char* kCantCreate = "Could not create the cache folder.";

// One media folder row. The section and key name its setting, subFolder selects the default folder
// shown when the stored one cannot be used, bookmark is the name Store registers the folder under,
// and title heads the folder panel.
struct MediaRow {
  const char* label;
  const char* section;
  const char* key;
  const char* subFolder;
  const char* bookmark;
  const char* title;
};
// The order has to match P::kMediaInputs, because one index serves both arrays: row 3 is the CD
// audio folder and belongs to input 17624.
constexpr MediaRow kRows[6] = {
    {"Captured videos:", "ImportFootage", "SaveToFolder", "Video", "ImportFootageSaveToFolder",
     "Select a folder to store files captured from a video camera:"},
    {"Captured audio:", "RecordAudioDialog", "SaveToFolder", "Audio", "RecordAudioDialogSaveToFolder",
     "Select a folder to store captured audio files:"},
    {"Save recorded narrations to:", "NarrationDialog", "SaveToFolder", "Audio", "NarrationDialogSaveToFolder",
     "Select a folder to store recorded narrations:"},
    {"Save ripped CD audio tracks to:", "CDAudioDialog", "SaveToFolder", "Audio", "CDAudioDialogSaveToFolder",
     "Select a folder to store ripped CD audio files:"},
    {"Save converted files to:", "Conversions", "ConvertedFilesFolder", "Video", "ConversionsConvertedFilesFolder",
     "Select a folder to store converted video files:"},
    {"Save snapshots to:", "Settings", "SnapshotsFolder", "Pictures", "SnapshotsFolder",
     "Select a folder to save snapshots to:"},
};

void Layout(LDialog& page, int x, int y, bool standardButtons) {
  (void)standardButtons;
  page.AddGroup(P::kMediaGroup, "Save New Media to Folder", x + 16, y + 8, 706, 236);
  for (int i = 0; i < 6; ++i) {
    // Rows are 34 apart, so row 2 starts at y + 36 + 68 = y + 104. The other ids follow from the
    // input's: 17618 has its label at 17616 and its browse button at 17619.
    const int id = P::kMediaInputs[i], top = y + 36 + 34 * i;
    page.AddStatic(id - 2, kRows[i].label, x + 32, top + 4, 230);
    page.AddInput(id, x + 266, top + 2, 340);
    page.AddButton(id + 1, "Browse...", false, x + 614, top, 92, 26);
  }
  // The media group ends at y + 8 + 236 = y + 244, which leaves a gap of 12 before the cache
  // group.
  const int top = y + 256;
  page.AddGroup(P::kCacheGroup, "Cache", x + 16, top, 706, 164);
  page.AddStatic(P::kCacheFolderLabel, "Cache folder:", x + 32, top + 32, 110);
  page.AddInput(P::kCacheFolder, x + 146, top + 30, 460);
  page.AddButton(P::kCacheBrowse, "Browse...", false, x + 614, top + 28, 92, 26);
  page.AddCheckBox(P::kLimitCache, "Clear unused cache files when cache size exceeds (MB):", x + 32, top + 66, 430,
                   20);
  // The number typed here is read and enabled through kLimitCacheSizeText, the id one above this
  // one. The low space control is paired with kLowSpaceText in the same way.
  page.AddInputUpDown(P::kLimitCacheSize, x + 470, top + 64, 110);
  page.AddCheckBox(P::kRemoveOnExit, "Clear all cache files on exit", x + 32, top + 96, 300, 20);
  page.AddButton(P::kClearCache, "Clear Unused Cache Files", false, x + 470, top + 92, 236, 26);
  page.AddCheckBox(P::kWarnLowSpace, "Warn me when free disk space goes below (MB):", x + 32, top + 128, 430, 20);
  page.AddInputUpDown(P::kLowSpace, x + 470, top + 126, 110);
}

const LDialog::OpenGenData kLayout{738, 432, "Disk", false, Layout};

// Trailing slashes are dropped so that "/a/b//" and "/a/b" are checked, compared and stored alike.
// The size test keeps a lone "/" from becoming an empty string, which would read as no folder at
// all.
std::string Text(LWindow& page, int id) {
  LStringLongTemplate<char> text;
  page.GetText(id, text);
  std::string out = text.GetString();
  while (out.size() > 1 && out.back() == '/')
    out.pop_back();
  return out;
}

// Gives the index into kRows for an input id, or -1 for any other id. A caller holding a browse
// button's id subtracts one first: 17619 becomes 17618, which is row 2.
int RowOf(int id) {
  for (int i = 0; i < 6; ++i)
    if (P::kMediaInputs[i] == id)
      return i;
  return -1;
}

// Takes absolute paths only and creates the whole tree when nothing is at the path. This runs from
// the browse button as well as from OK, so a folder can come into being before anything is stored.
bool WritableOrMade(const std::string& folder) {
  if (folder.empty() || folder[0] != '/')
    return false;
  if (!LFile::TestFileExists(folder.c_str()))
    LFile::CreateFolderTree(folder.c_str());
  // The result of the creation is not looked at, because a failed one leaves no folder for
  // IsFolder to find. A plain file at the path is turned down by the same test.
  return LFile::IsFolder(folder.c_str()) && LFile::TestFolderWritable(folder.c_str());
}

// Any entry a person would see: dot entries and "__MACOSX" are the system's own.
bool HoldsVisibleEntries(const std::string& folder) {
  LFile::FolderIteratorAllFiles entries;
  for (bool more = entries.Open(folder.c_str()); more; more = entries.Next()) {
    const char* name = entries.GetName();
    // Only the first eight characters are compared, so a name such as "__MACOSX2" is passed over
    // too.
    if (name[0] != '.' && strncmp(name, "__MACOSX", 8) != 0)
      return true;
  }
  return false;
}

// Carries the arguments of a clearing run into Process and the number of freed bytes back out. The
// manager and the project are held by reference and must outlive the run.
struct ClearRun {
  QMCacheManager& manager;
  const QMProject& project;
  uint64_t freed = 0;
};

// Reports completion whatever was freed, so CmClearCache tells a real deletion from an empty run
// by run.freed alone.
LProcessResult Process(LProcessInterface& process, ClearRun& run) {
  run.freed = run.manager.ClearUnusedCache(run.project, process);
  return kLProcessCompleted;
}

}  // namespace

const LDialog::OpenGenData& QMSettingsPageDisk::Layout() const { return kLayout; }

// The temporary folder is both the default of the lookup and the replacement for a stored empty
// string. InitDialog shows this value and ResolveCacheFolder compares with it, so both work from
// the same idea of the current folder.
void QMSettingsPageDisk::GetCacheFolderPath(std::string& out) {
  LFilePathBuffer temporary;
  // Without this a failed call would leave the buffer's content undetermined, and it is used below
  // as the default.
  if (!LFile::GetTempFolder(temporary))
    temporary[0] = 0;
  LStringLongTemplate<char> stored;
  _LUserSettingGetString(kSection, "DefaultCacheFolder", temporary, stored);
  out = stored.IsEmpty() ? temporary : stored.GetString();
}

void QMSettingsPageDisk::InitDialog() {
  // A folder that cannot be written shows the default; nothing is stored before OK.
  for (int i = 0; i < 6; ++i) {
    LStringLongTemplate<char> stored;
    _LUserSettingGetString(kRows[i].section, kRows[i].key, "", stored);
    LFilePathBuffer folder;
    // If the default folder cannot be had either, the input is not set here. An input left empty
    // makes Validate refuse OK until a folder is entered.
    if (!stored.IsEmpty() && LFile::TestFolderWritable(stored.GetString()))
      SetText(kMediaInputs[i], stored.GetString());
    else if (QMGetDefaultOutputFolder(folder, kRows[i].subFolder))
      SetText(kMediaInputs[i], folder);
  }
  std::string cache;
  GetCacheFolderPath(cache);
  SetText(kCacheFolder, cache.c_str());

  limit_.decimals = 0;
  limit_.minimum = 100;
  limit_.maximum = 1000000;
  limit_.step = 100;
  limit_.Init(*this, kLimitCacheSize);
  limit_.SetValue(*this, LUserSettingGet<int>(kSection, "LimitCacheSize", 3000));
  lowSpace_.decimals = 0;
  lowSpace_.minimum = 10;
  lowSpace_.maximum = 1000000;
  lowSpace_.step = 100;
  lowSpace_.Init(*this, kLowSpace);
  lowSpace_.SetValue(*this, LUserSettingGet<int>(kSection, "LowDiskSpaceWarningThreshold", 1000));
  SetCheck(kLimitCache, LUserSettingGet<bool>(kSection, "LimitCache", false));
  SetCheck(kRemoveOnExit, LUserSettingGet<bool>(kSection, "RemoveCacheOnExit", false));
  SetCheck(kWarnLowSpace, LUserSettingGet<bool>(kSection, "WarnOnLowDiskSpace", true));

  QMSetControlTip(*this, kCacheFolder, "This is the folder Qumara stores cached data in.");
  QMSetControlTip(*this, kCacheBrowse, "Select a new cache folder");
  QMSetControlTip(*this, kLimitCache, "Check to limit the cache size");
  QMSetControlTip(*this, kLimitCacheSizeText, "This is the cache size limit, if the option to the left is checked");
  QMSetControlTip(*this, kLowSpaceText, "Qumara will warn you when you reach this much hard drive space");
  QMSetControlTip(*this, kRemoveOnExit, "Check to automatically clear the cache every time you exit.");
  QMSetControlTip(*this, kClearCache, "Clear all unused cache files that Qumara has created.");
  // The project goes along with the cache because it decides which files count as unused.
  // CmClearCache makes the same test again before it uses either pointer.
  EnableControl(kClearCache, cache_ != nullptr && project_ != nullptr);
}

void QMSettingsPageDisk::Command(int command, int notification) {
  (void)notification;
  // A media browse button is one above its input, so looking up command - 1 recognises all six
  // without a case for each. The ids in the switch below do not collide with this: 17644 - 1 is
  // 17643, which is no media input.
  if (RowOf(command - 1) >= 0) {
    CmMediaBrowseButtons(command);
    return;
  }
  switch (command) {
    case kCacheBrowse: CmCacheBrowse(); return;
    case kClearCache: CmClearCache(); return;
    case kLimitCache:
    case kWarnLowSpace: EnableControls(); return;
    default: return;
  }
}

// Each number follows its own check box, and both ids of a number are switched together. Command
// calls this again whenever one of the two boxes sends a command.
void QMSettingsPageDisk::EnableControls() {
  const bool limit = GetCheck(kLimitCache), warn = GetCheck(kWarnLowSpace);
  EnableControl(kLimitCacheSize, limit);
  EnableControl(kLimitCacheSizeText, limit);
  EnableControl(kLowSpace, warn);
  EnableControl(kLowSpaceText, warn);
}

void QMSettingsPageDisk::CmMediaBrowseButtons(int button) {
  const int input = button - 1, row = RowOf(input);
  if (row < 0)
    return;
  LFilePathBuffer folder;
  GetText(input, folder, sizeof folder);
  // A refused folder opens the panel again with the same buffer. The loop ends with an accepted
  // folder or with a cancel, and a cancel leaves the input as it was.
  while (LFileBrowse::BrowseFolder(this, folder, kRows[row].title, nullptr)) {
    if (WritableOrMade(folder)) {
      SetText(input, folder);
      return;
    }
    PopupControlDataInvalid(input, "Could not write to specified folder. Please select different folder.");
  }
}

// An external drive only brings advice and can still be chosen, while a full drive opens the panel
// again. The questions about a folder that holds files are left to ResolveCacheFolder on OK.
void QMSettingsPageDisk::CmCacheBrowse() {
  LFilePathBuffer folder;
  GetText(kCacheFolder, folder, sizeof folder);
  while (LFileBrowse::BrowseFolder(this, folder, "Select the cache folder:", nullptr)) {
    if (LFile::IsOnExternalDrive(folder))
      LAlert::DisplayOkWarning(GetWindowRef(),
                               "It is recommended that you select an internal hard drive for your cache. Using an "
                               "external or networked drive for this purpose can be unreliable.",
                               "Cache Folder");
    if (!IsCacheFolderDriveFull(folder)) {
      SetText(kCacheFolder, folder);
      return;
    }
  }
}

bool QMSettingsPageDisk::IsCacheFolderDriveFull(const char* folder) {
  // Network mounts are accepted before the free space is asked for, so a figure reported for one
  // cannot refuse it.
  if (LFile::IsOnNetworkMount(folder, mountTable.c_str()))
    return false;
  // A freeSpace function set on the page takes the place of the system call. A result of 1023
  // counts as full, 1024 does not.
  const uint64_t free = freeSpace ? freeSpace(folder) : LFile::GetDriveFreeSpace(folder);
  if (free >= 1024)
    return false;
  PopupControlDataInvalid(kCacheFolder,
                          "There is no free space on the selected drive. Please select another location and try again.",
                          "No free space");
  return true;
}

void QMSettingsPageDisk::CmClearCache() {
  if (cache_ == nullptr || project_ == nullptr)
    return;
  ClearRun run{*cache_, *project_};
  ProcessRunAsDialog(GetWindowRef(), "Clearing Cache Files", run);
  if (run.freed > 0) {
    LStringLongTemplate<char> text;
    // The count is in bytes and 1048576 of them make one MB, so 12288 freed bytes are shown as
    // 0.01 MB.
    text.sprintf("Successfully deleted %.2f MB of cache files.", double(run.freed) / 1048576.0);
    LAlert::DisplayOkInfo(GetWindowRef(), text.GetString(), "Cache Files Deleted");
  } else {
    LAlert::DisplayOkInfo(GetWindowRef(),
                          "No cache files were deleted. Either some cache files are still in use or there were no "
                          "cache files to delete.",
                          "No Cache Files Deleted");
  }
}

// Stops at the first folder that fails, so one bubble is shown. Folders created for the rows
// before it stay on disk even though OK is refused.
bool QMSettingsPageDisk::AreAllMediaFoldersWritable() {
  for (int id : kMediaInputs) {
    if (!WritableOrMade(Text(*this, id))) {
      PopupControlDataInvalid(id, kCantWrite, "Folder Invalid");
      return false;
    }
  }
  return true;
}

// True with an empty out means the cache folder stays, true with a path means it changes, and
// false means OK is refused. The text and free space checks come before the questions, and a
// folder is created only after the user has agreed to one.
bool QMSettingsPageDisk::ResolveCacheFolder(std::string& out) {
  out.clear();
  std::string old;
  GetCacheFolderPath(old);
  const std::string typed = Text(*this, kCacheFolder);
  // An emptied input counts as no change, not as an error. With "/a/cache" stored, typing
  // "/a/cache/" also ends here, because Text has removed the slash.
  if (typed.empty() || typed == old)
    return true;
  if (typed[0] != '/') {
    PopupControlDataInvalid(kCacheFolder, kCantWrite, "Folder Invalid");
    return false;
  }
  if (IsCacheFolderDriveFull(typed.c_str()))
    return false;
  std::string chosen;
  // Another check can still refuse OK after the user has answered, and the next OK comes through
  // here again. The kept answer saves a second question for the same text and also keeps the
  // outcome, for example "/m/x" leading to "/m/x/QumaraCache".
  if (typed == askedFor_) {
    chosen = answered_;
  } else if (LFile::IsFolder(typed.c_str())) {
    chosen = typed;
    // A folder without visible entries becomes the cache folder itself, with no question. Any
    // other one only gets a QumaraCache folder inside it, and only after the user agrees.
    if (HoldsVisibleEntries(typed)) {
      LStringLongTemplate<char> text;
      text.sprintf(
          "%s will use this cache folder:\n%s\nThe folder is not empty.\nIt is not recommended to store any personal "
          "files in the cache folder.\nAre you sure you want to change the cache folder?",
          "Qumara", typed.c_str());
      if (!LAlertWithButtonText::DisplayOkCancel(GetWindowRef(), text.GetString(), "Qumara Video Editor", "Change Cache",
                                   "Cancel")) {
        // With the old folder back in the input, the next OK finds no change and does not ask
        // again.
        SetText(kCacheFolder, old.c_str());
        return false;
      }
      // Only this folder of ours is ever cleared; the user's files beside it stay.
      chosen = typed + "/QumaraCache";
      // An existing QumaraCache is reused with its permissions untouched. Only one made here is
      // set to 0700, which admits its owner alone.
      if (!LFile::IsFolder(chosen.c_str())) {
        if (!LFile::CreateFolderTree(chosen.c_str())) {
          PopupControlDataInvalid(kCacheFolder, kCantCreate, "Invalid cache folder");
          return false;
        }
        chmod(chosen.c_str(), 0700);
      }
    }
  } else if (!LFile::TestFileExists(typed.c_str())) {
    // Cancelling here keeps the typed text in the input so that it can be corrected, unlike the
    // question above, which restores the old folder.
    if (!LAlertWithButtonText::DisplayOkCancel(GetWindowRef(),
                                 "The specified cache folder doesn't exist. Do you want to create it now?",
                                 "Create Folder", "Create", "Cancel"))
      return false;
    if (!LFile::CreateFolderTree(typed.c_str())) {
      PopupControlDataInvalid(kCacheFolder, kCantCreate, "Invalid cache folder");
      return false;
    }
    chosen = typed;
  } else {
    // Something is at the path but it is no folder, a plain file for instance.
    PopupControlDataInvalid(kCacheFolder, kCantWrite, "Folder Invalid");
    return false;
  }
  // Kept before the writable test, so a folder that fails it is not asked about again when the
  // same text returns. The test itself is repeated on every such check.
  askedFor_ = typed;
  answered_ = chosen;
  if (!LFile::TestFolderWritable(chosen.c_str())) {
    PopupControlDataInvalid(kCacheFolder, kCantWrite, "Folder Invalid");
    return false;
  }
  out = chosen;
  return true;
}

bool QMSettingsPageDisk::Validate() {
  // The cache folder is resolved last because that step can ask questions and create folders. A
  // bad media folder or size is thus refused before the user is asked anything.
  if (!AreAllMediaFoldersWritable())
    return false;
  if (GetCheck(kLimitCache)) {
    // The size matters only while its box is checked, so a text like "none" passes when it is not.
    // With the box checked, unparsable text and 0 are refused and 1 is accepted.
    LStringLongTemplate<char> text;
    GetText(kLimitCacheSizeText, text);
    double size = 0;
    if (!LDecimalInputControl::ParseNumber(text.GetString(), size) || size < 1) {
      PopupControlDataInvalid(kLimitCacheSizeText, "Cache size is invalid.", "Invalid cache size");
      return false;
    }
  }
  return ResolveCacheFolder(newCacheFolder_);
}

void QMSettingsPageDisk::Store() {
  for (int i = 0; i < 6; ++i) {
    // The text is read the same way as in the check, so "/m/snaps/" is stored as "/m/snaps", and
    // the bookmark is registered for that same path.
    const std::string folder = Text(*this, kMediaInputs[i]);
    LUserSettingSetString(kRows[i].section, kRows[i].key, folder.c_str());
    LSandboxBookmarkManager::AddFilePathToSettings(folder.c_str(), false, kRows[i].bookmark);
  }
  // Filled only when Validate resolved a folder other than the current one, so the restart notice
  // does not appear for an unchanged folder.
  if (!newCacheFolder_.empty()) {
    LUserSettingSetString(kSection, "DefaultCacheFolder", newCacheFolder_.c_str());
    LSandboxBookmarkManager::AddFilePathToSettings(newCacheFolder_.c_str(), false, "DefaultCacheFolder");
    LAlert::DisplayOkInfo(GetWindowRef(),
                          "You need to restart Qumara to use the new cache folder.\nPlease note the cache folder is "
                          "for internal use by Qumara only.\nPlease don't keep any of your files in this folder.",
                          "Qumara Video Editor");
  }
  LUserSettingSet<bool>(kSection, "LimitCache", GetCheck(kLimitCache));
  // While the box is unchecked Validate has not looked at the text, so the size stored earlier is
  // left alone.
  if (GetCheck(kLimitCache))
    LUserSettingSet<int>(kSection, "LimitCacheSize", int(limit_.GetValue(*this)));
  LUserSettingSet<bool>(kSection, "RemoveCacheOnExit", GetCheck(kRemoveOnExit));
  LUserSettingSet<int>(kSection, "LowDiskSpaceWarningThreshold", int(lowSpace_.GetValue(*this)));
  LUserSettingSet<bool>(kSection, "WarnOnLowDiskSpace", GetCheck(kWarnLowSpace));
}

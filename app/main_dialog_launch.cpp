// The main window's start-up road: the engine start, the autosave offer, the welcome
// dialog, the files and arguments handed to the program, and the first run after installing.
#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <list>
#include <string>
#include <vector>

#include "app/help_links.h"
#include "app/main_dialog.h"
#include "export/video_export_target.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/folder_files.h"
#include "llib/unix/user_special_folder.h"
#include "llib/sys/web_pages.h"
#include "project/loadable_files.h"
#include "ui/welcome_dialog.h"

namespace {

bool HasProjectExtension(const char* path) {
  LFilePathBuffer extension;
  return LFile::_GetFileExtensionFromPath(extension, path) && strcasecmp(extension, ".qmj") == 0;
}

// A link that cannot be followed (a loop of links, one to a file that is gone): the name is
// there, the file is not.
bool IsLinkLeadingNowhere(const char* path) {
  struct stat st = {};
  return lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && !LFile::TestFileExists(path);
}

// A folder handed over is imported with its sub-folders; past this many files it is asked
// first, and the count stops at the second limit.
constexpr size_t kFolderFilesAsked = 300;
constexpr size_t kFolderFilesCounted = 100000;

}  // namespace

LProcessResult MainDialog::StartEngine(LProcessInterface& process) {
  if (engineStarted_)
    return kLProcessCompleted;
  process.SetProgressIndeterminateOn();
  process.SetStatus("Initializing Cache", 0);
  // An index that cannot be read is passed over; the engine starts all the same.
  if (Engine().LoadCacheIndex())
    Engine().LoadGuiCache(GetGuiCache());
  if (LUserSettingGet<bool>("Settings", "DeleteSoundCacheOnRestart", false)) {
    LUserSettingSet<bool>("Settings", "DeleteSoundCacheOnRestart", false);
    Engine().ClearSoundCaches();
  }
  Engine().StartAllQueues();
  Engine().StartClearThread();
  engineStarted_ = true;
  return kLProcessCompleted;
}

void MainDialog::ArmTimer(int id, unsigned milliseconds) {
  if (!timers_.initialised) {
    timers_.TimerInit(*this);
    timers_.initialised = true;
  }
  timers_.TimerReset(id);
  timers_.TimerSet(id, milliseconds);
}

void MainDialog::CancelTimer(int id) {
  if (timers_.initialised)
    timers_.TimerReset(id);
}

bool MainDialog::IsBlockedByModal() {
  // The main window runs as the program's modal loop itself: only another window blocks.
  WindowRef front = LApplication::GetFrontMostModalWindow();
  return LApplication::GetModalWindowCount() > 0 && front != nullptr && front != GetWindowRef();
}

void MainDialog::EvLaunchTimer(int id) {
  switch (id) {
    case kStartUpTimer:
      CheckForAutoSavedProject();
      return;
    case kWelcomeTimer:
      CmShowWelcomeDialog();
      return;
    case kAddFilesTimer: {
      if (IsBlockedByModal()) {
        ArmTimer(kAddFilesTimer, 500);
        return;
      }
      std::vector<std::string> files;
      files.swap(listFilesToAdd_);
      AddLaunchFiles(files);
      return;
    }
    default:
      return;
  }
}

void MainDialog::CheckForAutoSavedProject() {
  if (IsBlockedByModal()) {
    ArmTimer(kStartUpTimer, 500);
    return;
  }
  QMMainDialogJob start{[this](LProcessInterface& process) { return StartEngine(process); }};
  RunJob("Starting Engine", start);
  SayExportsCutShort();
  const std::string recovered = RecoveredAutoSave();
  if (!recovered.empty()) {
    if (Ask("Do you want to load the autosaved project?", "Autosaved Project Found", "Load", "Discard", nullptr) == 1) {
      OpenAutoSavedProject();
      skipWelcomeDialog_ = true;
    } else {
      DiscardRecoveredAutoSave(recovered, "Autosaved Project Found");
    }
  }
  if (!skipWelcomeDialog_ && LUserSettingGet<bool>("Settings", "ShowWelcomeDialog", true))
    ArmTimer(kWelcomeTimer, 0);
}

void MainDialog::SayExportsCutShort() {
  // What exports killed in an earlier run left goes now, and the user hears of it once.
  // What went is the hidden file each export wrote into; a file already at its target was
  // never touched, and the user is told so, lest he take it for the one removed.
  const std::vector<LVideoExportCutShort> killed = LVideoExportRemoveCutShort();
  if (killed.empty()) return;
  const bool one = killed.size() == 1;
  std::string message = one ? "An export was cut short. Its unfinished work file was removed:\n"
                            : "Exports were cut short. Their unfinished work files were removed:\n";
  std::string kept;
  for (const LVideoExportCutShort& cut : killed) {
    message += "\n" + (cut.work.empty() ? "the hidden work file beside " + cut.target : cut.work);
    if (LFile::IsFile(cut.target.c_str())) kept += "\n" + cut.target;
  }
  if (!kept.empty())
    message += one ? "\n\nThe file it was to replace was left as it was:\n" + kept
                   : "\n\nThe files they were to replace were left as they were:\n" + kept;
  DisplayNotice(message.c_str(), "Export Cut Short");
}

std::string MainDialog::RecoveredAutoSave() {
  const QMProjectAutoSave& autosave = data_.GetProject()->GetAutoSave();
  if (!leftoverSetAside_) {
    leftoverSetAside_ = true;
    // Whatever road the start takes, this run's own autosaves never write over it.
    FlushAutoSave();
    autosave.SetAsideAsRecovered();
  }
  return autosave.GetNewestRecovered();
}

bool MainDialog::DiscardRecoveredAutoSave(const std::string& path, const char* title) {
  if (Ask("Discard the recovered changes?\n\nThe autosave holds changes that were not saved in a project. Once "
          "discarded they cannot be had back.",
          title, "Discard", "Keep", nullptr) != 1)
    return false;
  return data_.GetProject()->GetAutoSave().DeleteRecovered(path);
}

void MainDialog::OpenAutoSavedProject() {
  const std::string path = RecoveredAutoSave();
  // A copy that did not load stays for the next start.
  if (path.empty() || !OpenProject(path.c_str(), nullptr))
    return;
  QMProject& project = *data_.GetProject();
  project.SetProjectFilePath("");
  SetDirty(true);
  AutoSave();
  // The copy goes only once this run's autosave holds the work.
  if (FlushAutoSave())
    project.GetAutoSave().DeleteRecovered(path);
}

void MainDialog::CmShowWelcomeDialog() {
  if (IsBlockedByModal()) {
    ArmTimer(kWelcomeTimer, 500);
    return;
  }
  std::string recent;
  switch (RunWelcomeDialog(recent)) {
    case QMWelcomeDlg::kOpenProject:
      if (!recent.empty())
        EvRecentFileOpen(recent.c_str());
      else
        CmLoadFile(nullptr);
      return;
    case QMWelcomeDlg::kVideoTutorials: DisplayHelpPage(kQMVideoTutorialsPage); return;
    case QMWelcomeDlg::kGettingStarted: DisplayHelpPage("index#getting-started"); return;
    default: return;  // skipped, or a new project: the empty one is there already
  }
}

int MainDialog::RunWelcomeDialog(std::string& recent) {
  QMWelcomeDlg dialog;
  const int answer = dialog.Open(*this);
  recent = dialog.GetRecentFileToOpen();
  return answer;
}

void MainDialog::EvLoadFile(const char* path) {
  // A project that is not there is said so where it is opened, and so is a link that leads
  // nowhere (by the import's log); other files that are not there pass unheard.
  if (path == nullptr || (!HasProjectExtension(path) && !LFile::TestFileExists(path) && !IsLinkLeadingNowhere(path)))
    return;
  // A media file handed over while a modal window is up (the engine starting) waits for
  // the add timer instead of being dropped.
  if (IsBlockedByModal() && !HasProjectExtension(path) && !QMIsLoadableSubtitleFile(path)) {
    listFilesToAdd_.emplace_back(path);
    CancelTimer(kAddFilesTimer);
    ArmTimer(kAddFilesTimer, 1000);
    return;
  }
  const char* arguments[2] = {"", path};
  EvRunArguments(arguments, 2);
}

void MainDialog::EvRunArguments(const char* const* arguments, int count) {
  if (IsWindowValid() && IsWindowMinimized())
    CmOpen();
  else if (IsBlockedByModal())
    return;
  if (count < 2)
    return;
  // Examined from the last argument.
  std::list<std::string> list;
  for (int i = 1; i < count; ++i)
    list.emplace_front(arguments[i] != nullptr ? arguments[i] : "");
  if (!engineStarted_) {
    QMMainDialogJob start{[this](LProcessInterface& process) { return StartEngine(process); }};
    RunJob("Starting Engine", start);
  }
  for (auto at = list.begin(); at != list.end();) {
    if (!at->empty() && (*at)[0] == '-') {
      if (strcasecmp(at->c_str(), "-add") == 0) {
        std::vector<std::string> add;
        for (const std::string& entry : list) {
          if (entry.empty() || entry[0] != '-')
            add.push_back(entry);
        }
        // Each put in front, so that they import in the order given.
        listFilesToAdd_.insert(listFilesToAdd_.begin(), add.rbegin(), add.rend());
        CancelTimer(kAddFilesTimer);
        ArmTimer(kAddFilesTimer, 1000);
        return;
      }
      at = list.erase(at);
      continue;
    }
    if (HasProjectExtension(at->c_str())) {
      CheckAndLoadProjectFile(at->c_str());
      return;
    }
    if (QMIsLoadableSubtitleFile(at->c_str())) {
      LoadSubtitleFile(at->c_str());
      return;
    }
    CancelTimer(kStartUpTimer);
    skipWelcomeDialog_ = true;
    ++at;
  }
  if (list.empty())
    return;
  AddLaunchFiles(std::vector<std::string>(list.begin(), list.end()));
}

bool MainDialog::AskToAddFolder(const char* folder) {
  const size_t files = LListFolderFiles(folder, kFolderFilesCounted, nullptr);
  if (files <= kFolderFilesAsked)
    return true;
  const std::string count = files > kFolderFilesCounted ? "more than " + std::to_string(kFolderFilesCounted)
                                                          : std::to_string(files);
  const std::string question = "The folder \"" + std::string(folder) + "\" holds " + count +
                               " files with those of its sub-folders.\n\nDo you want to add them all to the project?";
  return Ask(question.c_str(), "Add Folder", "Add", "Cancel", nullptr) == 1;
}

void MainDialog::AddLaunchFiles(const std::vector<std::string>& given) {
  std::vector<std::string> files;
  for (const std::string& path : given) {
    if (!LFile::IsFolder(path.c_str()) || AskToAddFolder(path.c_str()))
      files.push_back(path);
  }
  if (files.empty())
    return;
  QMProject& project = *data_.GetProject();
  char before[65], after[65];
  project.GetState(before);
  AddFiles(files, project.IsEmpty() ? nullptr : "Add File(s)");
  // Imported clips are unsaved work: a close asks, and an end by a signal keeps them.
  project.GetState(after);
  if (strcmp(before, after) != 0)
    project.SetDirty(true);
  UpdateGUI();
  UpdateCaptionDirty();
}

void MainDialog::CheckAndLoadProjectFile(const char* path) {
  if (path == nullptr || !HasProjectExtension(path))
    return;
  // Followed through links: a link loop is not found either.
  struct stat st = {};
  if (stat(path, &st) != 0) {
    DisplayError((std::string("Could not find the project file.\n\n") + path).c_str(), "Open Project");
    return;
  }
  if (!S_ISREG(st.st_mode)) {
    DisplayError((std::string("The project file is not a regular file.\n\n") + path).c_str(), "Open Project");
    return;
  }
  CancelTimer(kStartUpTimer);
  skipWelcomeDialog_ = true;
  QMProject& project = *data_.GetProject();
  const std::string recovered = RecoveredAutoSave();
  if (project.IsEmpty() && !recovered.empty()) {
    LFilePathBuffer file;
    LFile::_GetFileFromPath(file, path);
    const std::string open = std::string("Open ") + std::string(file);
    switch (Ask("An Autosave project file exists in addition to the specified project.\n\nWhich project would you "
                "like to try to open?",
                "Open Project", "Open Autosave", open.c_str(), "Cancel")) {
      case 1: OpenAutoSavedProject(); break;
      case 3: return;  // the recovered copy stays for the next start
      default: DiscardRecoveredAutoSave(recovered, "Open Project"); break;
    }
  }
  CmLoadFile(path);
}

bool MainDialog::OnInstallWithExe(const char* /*path*/) {
  LUserSettingDeleteSection("FootageListCols");
  AddBuiltInEffects(true);
  Engine().ClearAllCache();
  const char* const keys[] = {"Computer_Preset",     "Disc_Data_Preset", "Dropbox_Preset",
                              "GoogleDrive_Preset", "Stereoscopic_Preset", "YouTube_Preset"};
  for (const char* key : keys) {
    LStringLongTemplate<char> name;
    if (!LUserSettingGetString("ExportDialog", key, "", name))
      continue;
    if (strcmp(name.GetString(), "HD 720") == 0)
      LUserSettingSetString("ExportDialog", key, "HD 720p");
    else if (strcmp(name.GetString(), "HD 1080") == 0)
      LUserSettingSetString("ExportDialog", key, "HD 1080p");
  }
  LFilePathBuffer movies, root;
  if (!LGetUserSpecialFolder(kLFolderMovies, movies) ||
      !LFile::_MakeFilePath(root, movies, "Qumara Video Editor Free"))
    return false;
  bool made = true;
  for (const char* name : {"Video", "Audio", "Pictures", "Projects", "Subtitles"}) {
    LFilePathBuffer folder;
    if (!LFile::_MakeFilePath(folder, root, name))
      return false;
    // The user's own folders: 0755 under the usual mask, never writable by others.
    LFile::CreateFolderTree(folder);
    made = made && LFile::TestFolderExists(folder);
  }
  return made;
}

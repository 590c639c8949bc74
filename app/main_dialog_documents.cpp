// The main window's project documents: open, save, the dirty mark, new project, autosave
// and the engine's side of a change of project.
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include "app/backup_files_copy.h"
#include "app/main_dialog.h"
#include "app/main_dialog_engine_over.h"
#include "llib/gui/alert.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/process_dialog.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/process_interface_void.h"
#include "project/add_files_log.h"
#include "project/clip_file.h"
#include "project/effect_preset_store.h"
#include "project/loadable_files.h"
#include "project/media_import.h"
#include "project/project_file_open.h"
#include "project/project_file_read.h"
#include "project/project_file_write.h"
#include "project/project_text_check.h"
#include "project/sequence.h"
#include "ui/clip_preview.h"
#include "ui/resolve_missing_files_dialog.h"
#include "ui/super_sequence_window.h"

namespace {

constexpr char kProjectFilter[] = "Qumara Project (*.qmj)\0*.qmj\0";
// "Qumara Project Files" among the open filter's choices.
constexpr int kProjectFilesChoice = 1;
constexpr char kVideoPatterns[] =
    "*.264;*.3g2;*.3gp;*.3gpp;*.asf;*.asx;*.avi;*.bik;*.dat;*.dav;*.div;*.divx;*.dv;*.dvr-ms;*.evo;*.f4v;*.flc;"
    "*.flv;*.gif;*.k3g;*.kmv;*.m1v;*.m2p;*.m2t;*.m2ts;*.m2v;*.m4v;*.mjpeg;*.mkv;*.mod;*.moov;*.mov;*.mp4;*.mp4v;"
    "*.mpe;*.mpeg;*.mpg;*.mqv;*.mts;*.mtv;*.mxf;*.nsv;*.nut;*.ogg;*.ogm;*.ogv;*.rm;*.rmvb;*.rv;*.swf;*.thp;*.tod;"
    "*.ts;*.ts4;*.vob;*.vro;*.webm;*.wmv;*.wtv;*.xmv;*.xvid;";
constexpr char kImagePatterns[] =
    "*.jpg;*.mtv;*.jpeg;*.gif;*.tiff;*.tif;*.png;*.bmp;*.jp2;*.psd;*.tga;*.pcx;*.wbmp;*.ras;*.pgf;*.dng;*.raf;"
    "*.crw;*.cr2;*.kdc;*.dcr;*.mrw;*.nef;*.orf;*.ptx;*.pef;*.arw;*.srf;*.x3f;*.erf;*.mef;*.mos;*.r3d;*.webp";
constexpr char kAudioPatterns[] =
    "*.caf;*.wav;*.mp2;*.mp3;*.ogg;*.wma;*.aif;*.aifc;*.aiff;*.au;*.moh;*.mpc;*.ra;*.ram;*.rmj;*.shn;*.spx;*.voc;"
    "*.wv;*.flac;*.aac;*.gsm;*.mid;*.m4a;*.amr;*.ape;*.cda;*.qcp";
constexpr char kSubtitlePatterns[] = "*.ssa;*.ass;*.srt";

constexpr char kMediaRefusal[] =
    "This project uses media files, and this build cannot import media yet. The project was not opened, so that "
    "no clip of it can be lost by a later save.";

std::string FileExtension(const char* path) {
  LFilePathBuffer extension;
  return LFile::_GetFileExtensionFromPath(extension, path) ? std::string(extension) : std::string();
}

bool IsProjectPath(const char* path) { return strcasecmp(FileExtension(path).c_str(), ".qmj") == 0; }

std::string FileNameWithoutExtension(const char* path) {
  LFilePathBuffer name;
  return LFile::_GetFileNameFromPath(name, path) ? std::string(name) : std::string();
}

std::string FolderOf(const char* path) {
  LFilePathBuffer folder;
  return LFile::_GetFolderFromPath(folder, path) ? std::string(folder) : std::string();
}

std::string Join(const std::string& folder, const std::string& name, const char* extension = "") {
  LFilePathBuffer path;
  return LFile::_MakeFilePath(path, folder.c_str(), name.c_str(), extension) ? std::string(path) : std::string();
}

bool IsMediaClip(int type) { return type == kQMClipImage || type == kQMClipVideo || type == kQMClipSound; }

// The importer a load meets only when the project names media files, which is refused first
// while the engine has none.
class NoMediaImport : public QMMediaImportServices {
public:
  LProcessResult AddMediaFile(LProcessInterface&, QMProcessAddMediaFile&) override { return kLProcessFailed; }
  void GetVideoDimensions(const char*, int& width, int& height) override { width = height = 0; }
};

}  // namespace

const char* MainDialog::GetOpenFilesFilter() {
  static const std::string filter = [] {
    std::string media = std::string(kVideoPatterns) + "*.qmj;*.wlmp;" + kImagePatterns + ";" + kAudioPatterns + ";" +
                        kSubtitlePatterns;
    const std::pair<const char*, std::string> pairs[] = {
        {"Media Files", media},          {"Qumara Project Files", "*.qmj;"}, {"Video Files", kVideoPatterns},
        {"Image Files", kImagePatterns}, {"Audio Files", kAudioPatterns},    {"Subtitle Files", kSubtitlePatterns},
        {"All Files (*.*)", "*.*"}};
    std::string text;
    for (const auto& [name, patterns] : pairs) {
      text.append(name).push_back('\0');
      text.append(patterns).push_back('\0');
    }
    return text;
  }();
  return filter.c_str();
}

bool MainDialog::GetDefaultProjectFolder(LFilePathBuffer& out) {
  if (!QMGetMacAppStoreOutputFolder(out, "Settings", "LastFolder", "Projects", false))
    return false;
  // The save panel starts there, so it has to be there.
  LFile::CreateFolderTree(out);
  return true;
}

std::unique_ptr<QMMainDialogEngine> MainDialog::MakeEngine() { return std::make_unique<QMMainDialogEngineOver>(*this); }

namespace {

// Nothing to stop or save where the engine was never made.
class EngineServices : public QMMainDialogServices {
public:
  explicit EngineServices(std::unique_ptr<QMMainDialogEngine>& engine) : engine_(engine) {}
  void StopEngineQueues() override {
    if (engine_ == nullptr) return;
    engine_->StopAllQueues();
    engine_->CancelAllQueueItems();
  }
  void SaveCacheIndex() override {
    if (engine_ != nullptr) engine_->SaveCacheIndex();
  }
  void ReleaseMediaAndLocks() override {
    if (engine_ != nullptr) engine_->ReleaseAllSources();
  }
  void ClearCache() override {
    if (engine_ != nullptr) engine_->ClearAllCache();
  }

private:
  std::unique_ptr<QMMainDialogEngine>& engine_;
};

}  // namespace

std::unique_ptr<QMMainDialogServices> MainDialog::MakeServices() { return std::make_unique<EngineServices>(engine_); }

QMMainDialogEngine& MainDialog::Engine() {
  if (engine_ == nullptr)
    engine_ = MakeEngine();
  return *engine_;
}

// ---- The boxes and panels, one seam each ----

int MainDialog::Ask(const char* message, const char* title, const char* first, const char* second,
                    const char* third) {
  if (third == nullptr)
    return LAlertWithButtonText::DisplayYesNo(GetWindowRef(), message, title, first, second) ? 1 : 2;
  switch (LAlertWithButtonText::DisplayYesNoCancel(GetWindowRef(), message, title, first, second, third)) {
    case 1: return 1;
    case 3: return 2;
    default: return 3;
  }
}

void MainDialog::DisplayNotice(const char* message, const char* title) {
  LAlert::DisplayOkInfo(GetWindowRef(), message, title);
}

bool MainDialog::ChooseSavePath(LFilePathBuffer& path, LFilePathBuffer& folder) {
  return LFileBrowse::BrowseSaveFilePathOverwrite(this, path, "Save Project As", folder, kProjectFilter, "qmj");
}

bool MainDialog::ChooseReadPaths(const char* title, const char* filter, std::vector<std::string>& paths,
                                 LFilePathBuffer& folder, int filterIndex) {
  LFileBrowse::BrowseMultiplePaths chosen;
  if (!LFileBrowse::BrowseMultipleReadFiles(this, chosen, title, folder, filter, nullptr, nullptr, &filterIndex))
    return false;
  LFilePathBuffer path;
  for (LFileBrowse::BrowseMultiplePaths::Iterator at(chosen); at.IsValid(); at.Next()) {
    if (at.GetFilePath(path))
      paths.emplace_back(path);
  }
  return true;
}

bool MainDialog::ChooseOpenPaths(std::vector<std::string>& paths, LFilePathBuffer& folder) {
  return ChooseReadPaths("Open Project", GetOpenFilesFilter(), paths, folder, kProjectFilesChoice);
}

LProcessResult MainDialog::RunJob(const char* caption, QMMainDialogJob& job) {
  return ProcessRunAsDialog(GetWindowRef(), caption, job);
}

bool MainDialog::DocumentCommand(int command) {
  switch (command) {
    case 1000: CmNewProject(); return true;
    case 1001: CmLoadFile(nullptr); return true;
    case 1002: CmSaveProject(false); return true;
    case 1003: CmSaveProject(true); return true;
    case 1004: CmBackupProject(); return true;
    default: return false;
  }
}

// ---- The dirty mark ----

bool MainDialog::IsDirty() { return data_.GetProject()->IsDirty(); }

void MainDialog::SetDirty(bool dirty) {
  data_.GetProject()->SetDirty(dirty);
  UpdateCaptionDirty();
}

void MainDialog::UpdateCaptionDirty() {
  QMProject& project = *data_.GetProject();
  std::string path;
  if (*project.GetProjectFolder() != '\0')
    path = Join(project.GetProjectFolder(), project.GetProjectName(), ".qmj");
  SetCaptionDefaultDocument(path.c_str(), project.IsDirty());
}

bool MainDialog::SaveIfDirty() {
  if (!IsDirty())
    return true;
  if (IsBlockedByModal())
    return false;
  switch (Ask("The current project has been changed since the last time you saved. Do you want to save your changes "
              "now?",
              "Qumara Video Editor", "Save", "Discard", "Cancel")) {
    case 1: return CmSaveProject(false);
    case 2: return true;
    default: return false;
  }
}

// ---- Saving ----

bool MainDialog::SaveProjectToFile(const char* path) {
  // The old file stays in place until the whole new one replaces it by a rename.
  LStringLongTemplate<char> text;
  data_.GetProject()->SaveToString(text, false, false);
  QMProjectFileWrite write(path, text);
  QMMainDialogJob job{[&write](LProcessInterface& process) { return Process(process, write); }};
  if (RunJob("Saving Project", job) == kLProcessCompleted)
    return true;
  std::string message = std::string("Cannot save project to file:\n") + path + "\n";
  DisplayError(message.c_str(), "Error");
  return false;
}

bool MainDialog::CopyToFirstFreeBackup(const char* target) {
  const std::string folder = FolderOf(target), name = FileNameWithoutExtension(target);
  for (int n = 0; n < 10000; ++n) {
    const std::string candidate =
        Join(folder, n == 0 ? name + "_backup" : name + "_backup (" + std::to_string(n) + ")", ".qmj");
    if (candidate.empty())
      return false;
    if (!LFile::TestFileExists(candidate.c_str()))
      return LFile::CopyFile(target, candidate.c_str());
  }
  return false;
}

bool MainDialog::CmSaveProject(bool saveAs) {
  QMProject& project = *data_.GetProject();
  std::string target;
  bool chosen = false;
  if (*project.GetProjectFolder() != '\0' && !saveAs) {
    target = Join(project.GetProjectFolder(), project.GetProjectName(), ".qmj");
  } else {
    LFilePathBuffer folder, path = {};
    GetDefaultProjectFolder(folder);
    snprintf(path, sizeof path, "%s.qmj", project.GetProjectName());
    if (!ChooseSavePath(path, folder))
      return false;
    target = path;
    chosen = true;
    const std::string extension = FileExtension(target.c_str());
    if (strcasecmp(extension.c_str(), ".qmj") != 0)
      return CmExportVideo(1950, target.c_str());
    if (extension != ".qmj") {
      DisplayNotice("Invalid project file extension specified. Correct file extension will be used instead.",
                    "Qumara Video Editor");
      target.replace(target.size() - extension.size(), extension.size(), ".qmj");
    }
  }
  const std::string folder = FolderOf(target.c_str());
  if (chosen && LFile::TestFileExists(target.c_str()) && access(folder.c_str(), W_OK) == 0)
    CopyToFirstFreeBackup(target.c_str());
  if (!SaveProjectToFile(target.c_str()))
    return false;
  project.SetProjectFilePath(target.c_str());
  project.SetProjectName(target.c_str());
  LUserSettingSetString("Settings", "LastFolder", folder.c_str());
  project.UpdateSecurityBookmarks();
  GetRecentFileList().RecentFileListAdd(target.c_str());
  SetDirty(false);
  if (LUserSettingGet<bool>("Settings", "FirstTimeProjectSave", true) && GetCurrentTab() == 1) {
    LUserSettingSet<bool>("Settings", "FirstTimeProjectSave", false);
    TabbedToolBarBubbleTipRun(2014, "Export Video", "To save a video file (AVI, MP4, etc.) use 'Export Video'");
  }
  return true;
}

// ---- Opening ----

bool MainDialog::OpenProject(const char* path, const char* name) {
  QMProjectFileRead read(path);
  QMMainDialogJob readJob{[&read](LProcessInterface& process) { return Process(process, read); }};
  if (RunJob("Loading Project", readJob) != kLProcessCompleted)
    return false;
  if (read.version < 1)
    DisplayNotice("This project file was created with a very old version of Qumara and will be converted.\nIf you "
                  "save this project now, you will no longer be able to open it in Qumara 1.x.",
                  "Warning");
  if (!QMIsProjectTextIntact(read.text.GetString(), read.version) &&
      Ask(kQMProjectDamagedQuestion, "Damaged File", "Try Load", "Cancel", nullptr) != 1)
    return false;

  QMProject& project = *data_.GetProject();
  // A project without a folder gives the paths as they are stored.
  QMProject stored;
  LList<QMClipFile> files;
  bool relative = false;
  stored.GetFilePathsFromString(read.text.GetString(), read.version, files, relative);
  QMMediaImportServices* import = Engine().GetMediaImport();
  if (import == nullptr && files.GetCount() > 0) {
    DisplayError(kMediaRefusal, "Open Project");
    return false;
  }
  for (const QMClipFile& file : files) {
    if (relative && !QMIsSafeBackupRelativePath(file.GetFilePath())) {
      DisplayError((std::string("The backup project names a file outside its folder and cannot be loaded:\n") +
                    file.GetFilePath())
                       .c_str(),
                   "Loading Project Failure");
      return false;
    }
  }
  // Records of one file are many: each file is looked at once.
  std::unordered_map<std::string, bool> isFile;
  auto IsFile = [&isFile](const char* path) {
    auto [at, added] = isFile.try_emplace(path, false);
    if (added)
      at->second = LFile::IsFile(path);
    return at->second;
  };
  // A clip whose file is gone but lies beside the project takes that file, unasked.
  const std::string folder = FolderOf(path);
  QMRelocatedPaths relocated;
  for (const QMClipFile& file : files) {
    const char* stored = file.GetFilePath();
    if (relative || IsFile(stored))
      continue;
    LFilePathBuffer fileName;
    if (!LFile::_GetFileFromPath(fileName, stored))
      continue;
    const std::string beside = Join(folder, std::string(fileName));
    if (!beside.empty() && LFile::TestFileExists(beside.c_str()))
      relocated.SetValue(stored, beside.c_str());
  }
  // The user picks files for the rest, or lets their clips go.
  for (auto at = files.begin(); at.IsValid();) {
    LFilePathBuffer full;
    if (relative && LFile::_MakeFilePath(full, folder.c_str(), at->GetFilePath()))
      at->SetFilePath(full);
    const char* path = at->GetFilePath();
    static const LMapStringKeyTemplate<char> kNone;
    // No file named, or a folder, is as missing as a file that is gone.
    if (IsFile(path) || &relocated.GetValue(path, kNone) != &kNone)
      files.Delete(at);
    else
      at.Next();
  }
  if (!files.IsEmpty()) {
    QMRelocatedPaths chosen;
    if (!ResolveMissingFiles(files, chosen))
      return false;
    for (auto& choice : chosen) {
      if (choice.value.GetString()[0] != '\0')
        relocated.SetValue(choice.key.GetString(), choice.value.GetString());
    }
  }

  ClosePreviewClips();
  Engine().StopAllQueues();
  Engine().CancelAllQueueItems();
  Engine().ReleaseAllSources();
  NoMediaImport none;
  QMProjectFileOpen open(project, import != nullptr ? *import : static_cast<QMMediaImportServices&>(none), path);
  open.loadDamaged = true;
  open.relocated = &relocated;
  const QMEffectPresetStoreSettings presets{};
  open.presets = &presets;
  QMMainDialogJob loadJob{[this, &open](LProcessInterface& process) {
    const LProcessResult loaded = Process(process, open);
    // The views still point into the clips and tracks just replaced, and the progress
    // window paints them once more as it closes: they take the new ones first.
    if (loaded == kLProcessCompleted)
      ReloadViewsOfReplacedProject();
    return loaded;
  }};
  const LProcessResult result = RunJob("Loading Project", loadJob);
  if (result != kLProcessCompleted) {
    Engine().StartAllQueues();
    return false;
  }
  Engine().ReleaseAllSources();
  CopyReferenceProject();
  Engine().StartAllQueues();
  SyncLockFiles();
  project.SetDirty(false);
  project.SetProjectName(name);
  documentExportedTypes_ = 0;
  UpdateCaptionDirty();
  for (uint32_t i = 0; i < open.missingFiles.GetCount(); ++i)
    QMAddFilesLog::AddLogEntry(open.missingFiles[i], "The file could not be found.");
  RefreshViewsAfterOpen();
  if (open.unsupportedTransitions)
    DisplayNotice("The project file that you loaded contained one or more video transitions which were created in a "
                  "later version of Qumara. These transition(s) have not been loaded.",
                  "Unsupported Transitions");
  if (open.unsupportedEffects)
    DisplayNotice("The project file that you loaded contained one or more effects which were created in a later "
                  "version of Qumara. These effects(s) have not been loaded.",
                  "Unsupported Transitions");
  return true;
}

bool MainDialog::ResolveMissingFiles(LList<QMClipFile>& missing, QMRelocatedPaths& choices) {
  return QMOpenResolveMissingFilesDialog(GetWindowRef(), missing, choices, GetAddFilesFilter());
}

bool MainDialog::CmLoadFile(const char* path) {
  std::vector<std::string> list;
  if (path == nullptr) {
    // The projects' folder, where saves go too.
    LFilePathBuffer folder;
    GetDefaultProjectFolder(folder);
    std::vector<std::string> chosen;
    if (!ChooseOpenPaths(chosen, folder) || chosen.empty())
      return false;
    LUserSettingSetString("Settings", "LastFolder", folder);
    // The last chosen comes first.
    list.assign(chosen.rbegin(), chosen.rend());
  } else {
    list.emplace_back(path);
  }
  for (const std::string& entry : list) {
    if (IsProjectPath(entry.c_str())) {
      if (!SaveIfDirty())
        return false;
      // Only a project that opened heads the recent projects.
      const bool opened = OpenProject(entry.c_str(), FileNameWithoutExtension(entry.c_str()).c_str());
      if (opened)
        GetRecentFileList().RecentFileListAdd(entry.c_str());
      AutoSave();
      return opened;
    }
    if (QMIsLoadableSubtitleFile(entry.c_str())) {
      LoadSubtitleFile(entry.c_str());
      return true;
    }
  }
  const bool added = AddFiles(list, "Add Files");
  if (added)
    data_.GetProject()->SetDirty(true);
  AutoSave();
  return added;
}

// ---- New project, autosave, the engine around a change of project ----

void MainDialog::CmNewProject() {
  if (!SaveIfDirty())
    return;
  if (bins_.HasInstances())
    bins_->ClearSelection();
  ClosePreviewClips();
  ClearAndRestartQueueThreads();
  QMProject& project = *data_.GetProject();
  project.ClearProject();
  project.InitFirstData();
  project.SetProjectFilePath("");
  project.SetProjectName(nullptr);
  documentExportedTypes_ = 0;
  if (sequenceViews_ != nullptr)
    EvUpdateSequenceTabs();
  // The views read the new sequence's tracks, region and cursor: the last project's zoom
  // and cursor go, and the empty timeline shows its free space, as at a first start.
  if (QMSequence* sequence = project.GetSequence())
    sequence->SetViewRegion(0, QMSuperSequenceWindow::kFreeSpaceMs, false);
  uPendingViewUpdates |= 0x08 | 0x04 | 0x20;
  UpdateViews();
  UpdateGUI();
  UpdateCaptionDirty();
  AutoSave();
  Engine().ReleaseAllSources();
  SyncLockFiles();
}

void MainDialog::AutoSave() {
  if (!leftoverSetAside_)
    RecoveredAutoSave();
  if (autosaveDue_)
    return;
  autosaveDue_ = true;
  ArmTimer(kAutoSaveTimer, kAutoSaveDelayMs);
}

void MainDialog::WriteDueAutoSave() {
  if (!autosaveDue_)
    return;
  autosaveDue_ = false;
  CancelTimer(kAutoSaveTimer);
  // The main thread only copies the project, once for the file and the engine's jobs, which
  // only read it; formatting and writing the file, the larger part, go to the writer's thread.
  QMProject& project = *data_.GetProject();
  auto copy = std::make_shared<QMProject>();
  copy->CopyFrom(project);
  autosaveWriter_.Write(copy, project.GetAutoSave().GetPath());
  Engine().SetReferenceProject(std::move(copy));
}

void MainDialog::CopyReferenceProject() {
  auto copy = std::make_shared<QMProject>();
  copy->CopyFrom(*data_.GetProject());
  Engine().SetReferenceProject(std::move(copy));
}

std::unique_ptr<QMProjectCopies::Hold> MainDialog::HoldReferenceProject() {
  auto* over = dynamic_cast<QMMainDialogEngineOver*>(&Engine());
  if (over == nullptr) {
    CopyReferenceProject();
    return nullptr;
  }
  return std::make_unique<QMProjectCopies::Hold>(
      over->GetEngine().sourceServices.GetProjectCopies(), *data_.GetProject(),
      [this](std::shared_ptr<const QMProject> copy) { Engine().SetReferenceProject(std::move(copy)); });
}

bool MainDialog::ClearAndRestartQueueThreads() {
  QMMainDialogJob job{[this](LProcessInterface&) {
    Engine().StopAllQueues();
    Engine().CancelAllQueueItems();
    Engine().StartAllQueues();
    return kLProcessCompleted;
  }};
  return RunJob("Restarting Background Threads", job) == kLProcessCompleted;
}

void MainDialog::SyncLockFiles() {
  fileLocker_.UnlockAll();
  for (const QMClip& clip : data_.GetProject()->GetCurrentData()->clips) {
    if (IsMediaClip(clip.GetType()))
      fileLocker_.LockFile(static_cast<const QMClipFile&>(clip).GetFilePath(), true);
  }
}

bool MainDialog::CheckProjectFilesExist() {
  QMProject& project = *data_.GetProject();
  // Many clips can share one file (a project of thousands of takes from one recording): each
  // distinct path is asked of the file system once, and a missing one is marked once.
  std::vector<std::string> missing;
  std::unordered_set<std::string_view> checked;
  for (const QMClip& clip : project.GetCurrentData()->clips) {
    if (!IsMediaClip(clip.GetType()) || clip.GetProcessingState() != 0)
      continue;
    const char* path = static_cast<const QMClipFile&>(clip).GetFilePath();
    if (!checked.insert(path).second)
      continue;
    if (!LFile::TestFileExists(path))
      missing.emplace_back(path);
  }
  for (const std::string& path : missing)
    project.SetClipsState(path.c_str(), 2);
  return !missing.empty();
}

void MainDialog::ClosePreviewClips() {
  // The panes read the clips of the project about to be replaced.
  for (QMClipPreview* pane : {GetClipPreviewPane(), GetSequencePreviewPane()}) {
    if (pane != nullptr && pane->GetActiveClip() != 0)
      pane->CloseClipAndWait();
  }
}

void MainDialog::ReloadViewsOfReplacedProject() {
  if (sequenceViews_ != nullptr) {
    // The clips' view first: the track rows repaint at once from it.
    sequenceViews_->ReloadViewData();
    sequenceViews_->ReloadTrackData();
  }
  if (bins_.HasInstances())
    bins_->UiClipsChangeApply();
}

void MainDialog::RequestThumbnailsAgain() {
  // Only the clips whose thumbnail would now come out otherwise: after an undo every clip is
  // another object, and nearly all are as they were. The timeline needs no asking: each of
  // its clips finds its pictures by its render state at the repaint every caller asks for.
  if (bins_.HasInstances() && bins_->IsThumbStyle())
    bins_->ReloadChangedThumbs();
}

void MainDialog::RefreshViewsAfterOpen() {
  QMProject& project = *data_.GetProject();
  // An opened sequence shows whole: its stored region belonged to another window's size.
  for (QMClip& clip : project.GetCurrentData()->clips) {
    if (clip.GetType() != kQMClipSequence)
      continue;
    QMSequence& sequence = static_cast<QMSequence&>(clip);
    sequence.SetViewRegion(0, std::max(1, sequence.UpdateDuration(false)), false);
    bool repaired = false;
    sequence.FixBrokenTransitions(&repaired);
  }
  project.SortTransitions();
  if (sequenceViews_ != nullptr)
    EvUpdateSequenceTabs();
  // The bins show the project's current bin.
  if (bins_.HasInstances())
    bins_->UiClipsChangeApply();
  UpdateClipPreviewText();
  uPendingViewUpdates |= 0x20;
  UpdateViews();
  UpdateTimeline();
  // The ruler cuts the whole to the length it had before the open. The sequence keeps the
  // region shown, or the next edit's refresh, which reads it, jumps to the whole.
  QMSequence* shown = project.GetSequence();
  if (sequenceViews_ != nullptr && shown != nullptr && !sequenceViews_->IsStoryboard()) {
    int start = 0, end = 1;
    sequenceViews_->GetTimelineRegion(start, end);
    shown->SetViewRegion(start, end, false);
  }
  RequestThumbnailsAgain();
  UpdateGUI();
  if (!QMAddFilesLog::IsEmpty())
    OpenAddFilesLog();
}

void MainDialog::EvUndoRedoComplete() {
  QMProject& project = *data_.GetProject();
  if (sequenceViews_ != nullptr)
    EvUpdateSequenceTabs();
  // The clip preview follows the restored project: a clip that went is closed, one that
  // stayed is opened again from its restored state.
  if (QMClipPreview* pane = GetClipPreviewPane()) {
    const uint32_t shown = pane->GetActiveClip();
    if (shown != 0 && project.GetProjectClip(shown) == nullptr)
      pane->CloseClip(true);
    else if (shown != 0)
      pane->OpenClip(shown, true);
  }
  // Every view repaints what it shows from the restored clips.
  for (QMClip& clip : project.GetCurrentData()->clips) {
    clip.SetChanged(true);
    if (clip.GetType() != kQMClipSequence)
      continue;
    for (QMTrack& track : static_cast<QMSequence&>(clip).tracks) {
      for (QMTrackClip& placed : track.clips)
        placed.SetChanged(true);
    }
  }
  // The jobs asked for below and the sequence preview, reopened on the restored project,
  // read one copy of it, the engine's.
  const std::unique_ptr<QMProjectCopies::Hold> reference = HoldReferenceProject();
  RequestThumbnailsAgain();
  if (QMSuperSequenceWindow* host = GetSequenceHost())
    host->CancelDrag();
  UpdateTimeline();
  UpdateGUI();
}

void MainDialog::EvTerminationSignal() {
  // Nobody is there to answer a question: unsaved work goes to the autosave, which the next
  // start offers back. When even that cannot be written, the orderly quit asks as usual.
  if (IsDirty()) {
    AutoSave();
    if (!FlushAutoSave()) {
      QuitApplicationRequest();
      return;
    }
    keepAutoSave_ = true;
  }
  if (exportQueueControl_ != nullptr && exportQueueControl_->IsWorking())
    exportQueueControl_->CancelAll();
  if (clipPreview_.HasInstances())
    clipPreview_->StopPlaying();
  if (sequencePreview_.HasInstances())
    sequencePreview_->StopPlaying();
  // A question or panel in front is cancelled first; the close follows it.
  Close();
}

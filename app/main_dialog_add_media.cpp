// The roads by which files and generated clips come into the project, and the steps that
// follow every addition.
#include <strings.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <list>
#include <string>
#include <vector>

#include "app/add_files_log_dialog.h"
#include "app/main_dialog.h"
#include "engine/clip_list_thumb_queue.h"
#include "export/image_sequence_dialog.h"
#include "llib/gui/file_browse.h"
#include "llib/gui/stereo_format_dialog.h"
#include "llib/media/audio_cut_tank.h"
#include "llib/media/cut_list_audio.h"
#include "llib/media/source_to_sink.h"
#include "llib/media/wave_file.h"
#include "llib/sys/product_preferences.h"
#include "llib/sys/product_usage_counters.h"
#include "llib/sys/settings_store.h"
#include "llib/sys/user_setting_values.h"
#include "llib/unix/file.h"
#include "llib/unix/user_special_folder.h"
#include "project/add_files_log.h"
#include "project/clip_blank.h"
#include "project/clip_image.h"
#include "project/desktop_no_ops.h"
#include "project/loadable_files.h"
#include "project/media_import.h"
#include "project/project.h"
#include "project/sequence.h"
#include "ui/cd_ripper_dialog.h"
#include "ui/clip_preview.h"
#include "ui/storyboard_blocks.h"

namespace {

// The caption of the import jobs, except for recorded audio, which passes its own text to
// ImportOne.
constexpr char kImportCaption[] = "Import Files";
constexpr char kProduct[] = "Qumara Video Editor";
constexpr char kContentLibraryMissing[] = "This content library is not available in this build.";

bool IsProjectFile(const char* path) {
  LFilePathBuffer extension;
  return LFile::_GetFileExtensionFromPath(extension, path) && strcasecmp(extension, ".qmj") == 0;
}

// Settings floats are written with '.', but an older file may hold ','.
float ReadSettingFloat(const char* section, const char* key, float fallback) {
  char text[64];
  // A key stored with an empty text counts as missing, so clearing a setting brings back the
  // fallback.
  if (!LUserSettingGetText(section, key, "", text, sizeof text) || text[0] == '\0')
    return fallback;
  // from_chars knows only the dot, whatever the locale, so 0,5 has to become 0.5 first. Without
  // this it would stop at the comma and give 0.
  for (char* c = text; *c != '\0'; ++c) {
    if (*c == ',')
      *c = '.';
  }
  float value = fallback;
  const char* end = text + strlen(text);
  // from_chars skips neither leading blanks nor a plus sign, so both are stepped over here: "
  // +0.25" is read from its first digit.
  const char* from = text;
  while (from < end && *from == ' ') ++from;
  if (from < end && *from == '+') ++from;
  // Text after the number is ignored, so 0.5x gives 0.5. Text that begins with no number, or with
  // one out of range, gives the fallback.
  return std::from_chars(from, end, value).ec == std::errc() ? value : fallback;
}

// The patterns of one pair of the open panel's filter.
std::string OpenFilterPatterns(const char* name) {
  // The filter is a run of zero-ended texts, name and patterns in turn, closed by an empty name. A
  // name of 11 characters such as Video Files at offset 0 has its patterns at offset 12, and the
  // next name starts one past the zero that ends those.
  for (const char* at = MainDialog::GetOpenFilesFilter(); *at != '\0';) {
    const char* patterns = at + strlen(at) + 1;
    if (strcmp(at, name) == 0)
      return patterns;
    at = patterns + strlen(patterns) + 1;
  }
  // A name the open panel's filter does not hold gives an empty text, not an error.
  return {};
}

// Name and patterns pairs as the open panel takes them, each text ended by a zero.
std::string JoinFilter(std::initializer_list<std::pair<const char*, std::string>> pairs) {
  std::string text;
  for (const auto& [name, patterns] : pairs) {
    // append copies only up to the zero, so the zero that parts the texts is added by hand.
    text.append(name).push_back('\0');
    text.append(patterns).push_back('\0');
  }
  // After the last pair the string's own closing zero reads as an empty name, which ends the list
  // for whoever walks it. This holds only when the text is passed on through c_str.
  return text;
}

}  // namespace


const char* MainDialog::GetAddFilesFilter() {
  // Built at the first call and kept for the life of the program, which is why the bare pointer
  // returned below stays valid.
  static const std::string filter = [] {
    const std::string video = OpenFilterPatterns("Video Files"), image = OpenFilterPatterns("Image Files"),
                      audio = OpenFilterPatterns("Audio Files"), subtitles = OpenFilterPatterns("Subtitle Files");
    return JoinFilter({{"Media Files", video + image + ";" + audio + ";" + subtitles},
                       {"Video Files", video},
                       {"Image Files", image},
                       {"Audio Files", audio},
                       {"Subtitle Files", subtitles},
                       {"All Files (*.*)", "*.*"}});
  }();
  return filter.c_str();
}

// ---- The dialogs and the bins, one seam each ----

bool MainDialog::ChooseAddFiles(std::vector<std::string>& paths, LFilePathBuffer& folder) {
  return ChooseReadPaths("Add Files To Your Project", GetAddFilesFilter(), paths, folder);
}

// Asks twice: first for the file, then for its stereo layout. Cancelling either gives false, and
// path may then already be filled, so callers must go by the result. Sound and subtitle patterns
// are left out of the filter because the layout is kept on picture clips only.
bool MainDialog::ChooseAdd3DFile(LFilePathBuffer& path, LFilePathBuffer& folder, int& format, bool& flag) {
  static const std::string filter = [] {
    const std::string video = OpenFilterPatterns("Video Files"), image = OpenFilterPatterns("Image Files");
    return JoinFilter(
        {{"Media Files", video + image}, {"Video Files", video}, {"Image Files", image}, {"All Files (*.*)", "*.*"}});
  }();
  if (!LFileBrowse::BrowseReadFilePath(this, path, "Add 3D File To Your Project", folder, filter.c_str()))
    return false;
  return QMOpenStereoFormatDialog(*this, format, flag);
}

bool MainDialog::RunImageSequenceDialog(std::string& output) {
  LImageSequenceDialog dialog;
  if (!dialog.Open(GetWindowRef(), "Add Image Sequence as Video", true))
    return false;
  output = dialog.GetOutputPath();
  return true;
}

// The content libraries are catalogues on the maker's servers, which this build does not reach.
bool MainDialog::RunClipArtDialog(std::string&) {
  // The false that follows makes CmAddClipArt stop before it takes an undo step, so the note is
  // all that happens.
  ShowStatusNote(kContentLibraryMissing);
  return false;
}

void MainDialog::CmAddOrvaneLib() { ShowStatusNote(kContentLibraryMissing); }

bool MainDialog::RunStockSoundDialog(std::string&) {
  ShowStatusNote(kContentLibraryMissing);
  return false;
}

bool MainDialog::RunCDRipperDialog(std::vector<QMRippedTrack>& chosen) {
  // The ripped tracks are kept as cut-list audio in the cache folder until they are files.
  LFilePathBuffer cache, working;
  if (gLAudioCutTank == nullptr || !QMGetCacheFolder(cache))
    return false;
  // A working folder that is already set is kept; the cache folder is used only when there is
  // none.
  gLAudioCutTank->GetWorkingFolder(working);
  if (working[0] == '\0' && !gLAudioCutTank->SetWorkingFolder(cache))
    return false;
  std::vector<LCutListAudio> tracks;
  std::vector<std::string> names;
  if (!OpenCDRipperDialog(GetWindowRef(), tracks, names))
    return false;
  // Stops at the shorter of the two lists, so a track without a name, or a name without a track,
  // is dropped.
  for (size_t i = 0; i < tracks.size() && i < names.size(); ++i)
    chosen.push_back(QMRippedTrack{names[i], tracks[i].OpenSource()});
  return true;
}

void MainDialog::OpenAddFilesLog() {
  if (IsWindowValid())
    QMAddFilesLogOpenDialog(*this);
}

// The bins may not exist, or may be a window of another type, so the instance is tested before it
// is dereferenced and the cast may give null. The project's own current bin then answers instead,
// here and in GetBinsOpenFolder.
uint32_t MainDialog::GetBinsCurrentFolder() {
  auto* bins = bins_.HasInstances() ? dynamic_cast<QMProjectWindow*>(&*bins_) : nullptr;
  return bins != nullptr ? bins->GetCurrentFolder() : data_.GetProject()->GetCurrentData()->currentBin;
}

uint32_t MainDialog::GetBinsOpenFolder() {
  auto* bins = bins_.HasInstances() ? dynamic_cast<QMProjectWindow*>(&*bins_) : nullptr;
  return bins != nullptr ? bins->GetOpenFolder() : data_.GetProject()->GetCurrentData()->currentBin;
}

// Without a bins window this does nothing, so the common steps can also run while the bins are
// closed. The other calls to the bins below behave alike.
void MainDialog::BinsSelectClip(uint32_t handle) {
  if (auto* bins = bins_.HasInstances() ? dynamic_cast<QMProjectWindow*>(&*bins_) : nullptr)
    bins->SelectClip(handle, true);
}

void MainDialog::BinsSelectDefaultTab(int clipType) {
  if (auto* bins = bins_.HasInstances() ? dynamic_cast<QMProjectWindow*>(&*bins_) : nullptr)
    bins->SelectDefaultTab(clipType);
}

void MainDialog::BinsReloadThumb(uint32_t handle) {
  if (auto* bins = bins_.HasInstances() ? dynamic_cast<QMProjectWindow*>(&*bins_) : nullptr)
    bins->ReloadThumbForClip(handle);
}

void MainDialog::BinsApplyClipChanges() {
  if (bins_.HasInstances())
    bins_->UiClipsChangeApply();
}

void MainDialog::EndTrackDropFeedback() { Handlers().EvDragClipsOverTrackEnd(); }

void MainDialog::ShowFloatingClipPreview() {
  if (clipPreview_.HasInstances() && !clipPreview_.IsDocked() && clipPreview_.GetDockDialog().IsWindowValid())
    clipPreview_.GetDockDialog().Show(*this, clipPreview_);
}

// ---- The common steps ----

void MainDialog::AfterAddClipActions(uint32_t handle) {
  // Callers pass the one clip to select, or 0 when there is none or more than one. With 0 the bins
  // only take over the changes.
  SyncLockFiles();
  AutoSave();
  if (handle == 0)
    BinsApplyClipChanges();
  else
    BinsSelectClip(handle);
  UpdateToolbarAndMenu(false);
  // Failures were written to the log while the job ran, so this is the point where the user gets
  // to see them.
  OpenAddFilesLog();
  // The rest needs a real clip. A failed import or a handle of 0 ends here, after the saving, menu
  // and log steps, which are due in any case.
  const QMClip* clip = data_.GetProject()->GetClip(handle);
  if (clip == nullptr)
    return;
  // For a sound that is linked to another clip, the thumbnails to reload are those of the partner:
  // if sound 8 is linked to clip 7, clip 7 is reloaded.
  uint32_t thumbs = handle;
  if (clip->GetType() == kQMClipSound && clip->GetLinkedClip() != 0)
    thumbs = clip->GetLinkedClip();
  ReloadThumbsForClip(thumbs);
  if (clipPreview_.HasInstances() && !clipPreview_.IsDocked())
    ShowFloatingClipPreview();
}

void MainDialog::StoreThumbnails(const QMProcessMediaFilesBase& result) {
  for (const QMAddedMediaFileInfo& file : result.addedFiles) {
    if (!file.thumbnail.IsValid())
      continue;
    // The picture goes into the cache before the bins are told to reload the clip's thumbnail.
    guiCache_.SetClipListThumbframe(file.clipHandle, file.thumbnail);
    BinsReloadThumb(file.clipHandle);
  }
}

LProcessResult MainDialog::ImportOne(const char* path, uint32_t bin, const char* caption, uint32_t& clip,
                                     int& clipType) {
  // Both results are set at once, so the early return below also leaves callers with a handle of 0
  // rather than an old value.
  clip = 0, clipType = 0;
  QMMediaImportServices* import = Engine().GetMediaImport();
  if (import == nullptr) {
    // Only logged, not shown: the caller opens the log, mostly through AfterAddClipActions.
    QMAddFilesLog::AddLogEntry(path, "This build cannot import media yet.");
    return kLProcessFailed;
  }
  QMProject& project = *data_.GetProject();
  QMProcessAddMediaFile add(project, *import, path, 0, 0, bin);
  // The job captures add and project by reference and its outcome is read straight after RunJob,
  // so RunJob must not return before the job has ended.
  QMMainDialogJob job{[&](LProcessInterface& process) {
    // No view reads the project while the import adds its clips.
    project.SetLoading(true);
    const LProcessResult result = Process(process, add);
    // Cleared whatever the result, so a failed or cancelled import does not leave the project
    // marked as loading.
    project.SetLoading(false);
    return result;
  }};
  const LProcessResult result = RunJob(caption, job);
  // Copied after a failure too, so a caller that needs a clip has to look at the handle or the
  // result, as CmAdd3DFile and EvAddNarrationClip do.
  clip = add.lastAdded, clipType = add.lastType;
  StoreThumbnails(add);
  return result;
}

// ---- Add File(s) and the other panels ----

void MainDialog::CmAddFiles() {
  LFilePathBuffer folder;
  // The panel starts in the folder of the last addition, or in the user's movies folder while none
  // is stored. CmAdd3DFile shares this setting.
  if (!LUserSettingGetString("Settings", "AddMediaFilesDefaultFolder", "", folder) || folder[0] == '\0')
    LGetUserSpecialFolder(kLFolderMovies, folder);
  std::vector<std::string> chosen;
  if (!ChooseAddFiles(chosen, folder) || chosen.empty())
    return;
  LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", folder);
  std::list<std::string> list;
  for (const std::string& path : chosen) {
    // One subtitle file decides for the whole choice: with a.mp4, s.srt and b.mp4 only s.srt is
    // loaded. The media wait in a list until the loop is through, so nothing has been imported by
    // then.
    if (QMIsLoadableSubtitleFile(path.c_str())) {
      LoadSubtitleFile(path.c_str());
      return;
    }
    // Adding at the front turns the order round: a.mp4 and b.wav are imported as b.wav, a.mp4.
    list.push_front(path);
  }
  AddFiles(std::vector<std::string>(list.begin(), list.end()), "Add File(s)");
}

// Tells whether at least one clip was made. With a null caption no undo step is taken and none is
// taken back, so the undo step is then the caller's affair.
bool MainDialog::AddFiles(const std::vector<std::string>& list, const char* undoCaption) {
  if (list.empty())
    return false;
  QMProject& project = *data_.GetProject();
  if (undoCaption != nullptr)
    project.PrepareUndo(undoCaption);
  const uint32_t bin = GetBinsCurrentFolder();
  QMProcessMediaFilesBase result(project);
  QMMainDialogJob job{[&](LProcessInterface& process) {
    project.SetLoading(true);
    const LProcessResult done = Engine().ImportMediaFiles(process, project, list, bin, result);
    project.SetLoading(false);
    return done;
  }};
  RunJob(kImportCaption, job);
  // The step had to be taken before the import could change the project, and only now is it known
  // that no clip came of it. It is dropped so that Undo does not offer an empty step.
  if (undoCaption != nullptr && result.count == 0)
    project.TakeBackUndoStep();
  // One file that made clips names its clip; several name the tab of the last kind.
  const uint32_t select = result.count == 1 ? result.lastAdded : 0;
  // With two added files select is 0, so the bins turn to the tab of the last kind and no single
  // clip is picked.
  if (select == 0)
    BinsSelectDefaultTab(result.lastType);
  StoreThumbnails(result);
  AfterAddClipActions(select);
  return result.count > 0;
}

void MainDialog::CmAddBlank() {
  QMAppUsageImportClipType(kQMClipBlank);
  QMProject& project = *data_.GetProject();
  project.PrepareUndo("Add Blank Clip");
  auto* clip = new QMClipBlank;
  uint32_t bin = GetBinsCurrentFolder();
  // May change bin to one that suits a still image. It has to come before SetFolder and
  // GetUniqueClipName, which must both work on the same folder.
  project.CorrectFolderToAddTo(bin, kQMClipImage);
  clip->SetFolder(bin);
  const char* section = "BlankClipSettings";
  clip->gradient = LUserSettingGet<bool>(section, "Gradient", false);
  // The colour is one number with red in the high byte, then green, then blue. The default 3302655
  // is 50 * 65536 + 100 * 256 + 255, so red 50, green 100, blue 255.
  const int colour = LUserSettingGet<int>(section, "Color", 3302655);
  clip->colour = LGuiColorRef(uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour));
  clip->gradientFrom = {ReadSettingFloat(section, "GradientStartX", 0.0f), ReadSettingFloat(section, "GradientStartY", 0.0f)};
  clip->gradientTo = {ReadSettingFloat(section, "GradientEndX", 0.0f), ReadSettingFloat(section, "GradientEndY", 1.0f)};
  LList<QMClipBlankGradientStopColor> stops;
  // Both ends of the gradient, at 0 and 1, start from the same single colour, and they are set
  // even when the gradient is off.
  stops.AddBottom(new QMClipBlankGradientStopColor(clip->colour, 0.0f));
  stops.AddBottom(new QMClipBlankGradientStopColor(clip->colour, 1.0f));
  clip->SetGradientColors(stops);
  char name[260];
  project.GetUniqueClipName("Blank Clip", name, bin);
  clip->SetName(name);
  // The same length serves as source length, out point and duration, so the new clip uses its
  // whole source.
  const int length = QMGetTextClipDuration();
  clip->SetSourceDuration(length);
  clip->SetOut(length);
  clip->SetDuration(length);
  // Only a solid clip gets its thumbnail here, since the picture is made from one colour.
  if (!clip->gradient) {
    LImageBuffer thumb;
    if (GenerateThumbframeFromSolidColor(LGuiColor(clip->colour), thumb) == kLProcessCompleted) {
      guiCache_.SetClipListThumbframe(clip->handle, thumb);
      BinsReloadThumb(clip->handle);
    }
  }
  // The handle is noted before the clip goes to the project, which keeps it from then on; nothing
  // here deletes it or touches the pointer again.
  const uint32_t handle = clip->handle;
  project.AddClip(clip);
  AfterAddClipActions(handle);
}

void MainDialog::CmAdd3DFile() {
  LFilePathBuffer folder, path;
  if (!LUserSettingGetString("Settings", "AddMediaFilesDefaultFolder", "", folder) || folder[0] == '\0')
    LGetUserSpecialFolder(kLFolderMovies, folder);
  int format = 0;
  bool flag = false;
  // Returns before the folder is stored and the undo step is taken, so cancelling either dialog
  // leaves no trace.
  if (!ChooseAdd3DFile(path, folder, format, flag))
    return;
  LUserSettingSetString("Settings", "AddMediaFilesDefaultFolder", folder);
  QMProject& project = *data_.GetProject();
  project.PrepareUndo("Add 3D File(s)");
  uint32_t handle = 0;
  int type = 0;
  const LProcessResult result = ImportOne(path, GetBinsOpenFolder(), kImportCaption, handle, type);
  QMClip* clip = project.GetClip(handle);
  if (result == kLProcessCompleted && clip == nullptr)
    return;
  // The type test is what permits the cast: image and video clips share the class with the stereo
  // fields, a sound clip does not.
  if (result == kLProcessCompleted && (type == kQMClipImage || type == kQMClipVideo)) {
    auto* image = static_cast<QMClipImage*>(clip);
    image->stereoFormat = format;
    image->stereoStretch = flag;
    image->SetChanged(true);
  }
  AfterAddClipActions(handle);
}

// One file a dialog made or chose, into the bins' current folder as one undo step.
void MainDialog::AddChosenFile(const std::string& path) {
  data_.GetProject()->PrepareUndo("Add File(s)");
  uint32_t handle = 0;
  int type = 0;
  ImportOne(path.c_str(), GetBinsCurrentFolder(), kImportCaption, handle, type);
  AfterAddClipActions(handle);
}

void MainDialog::CmAddImageSequence() {
  std::string output;
  if (RunImageSequenceDialog(output))
    AddChosenFile(output);
}

void MainDialog::CmAddClipArt() {
  std::string path;
  if (RunClipArtDialog(path))
    AddChosenFile(path);
}

void MainDialog::CmAddStockSound() {
  std::string files;
  if (!RunStockSoundDialog(files) || files.empty())
    return;
  QMProject& project = *data_.GetProject();
  project.PrepareUndo("Add Sound Clip");
  std::list<std::string> list;
  // Splits at commas and passes over empty parts: "a.wav,,b.wav" gives two paths, b.wav first
  // because of push_front. from ends one past the size, which is what stops the loop after the
  // last part.
  for (size_t from = 0; from <= files.size();) {
    size_t comma = files.find(',', from);
    if (comma == std::string::npos)
      comma = files.size();
    if (comma > from)
      list.push_front(files.substr(from, comma - from));
    from = comma + 1;
  }
  QMProcessMediaFilesBase result(project);
  const std::vector<std::string> paths(list.begin(), list.end());
  // Stock sounds go to the default bin for sounds, not to the folder open in the bins.
  const uint32_t bin = project.GetDefaultBin(kQMClipSound);
  QMMainDialogJob job{[&](LProcessInterface& process) {
    project.SetLoading(true);
    const LProcessResult done = Engine().ImportMediaFiles(process, project, paths, bin, result);
    project.SetLoading(false);
    return done;
  }};
  RunJob(kImportCaption, job);
  AfterAddClipActions(result.lastAdded);
  UpdateGUI();
}

void MainDialog::CmAddCDAudio() {
  LFilePathBuffer cache;
  // The folder must exist before the dialog runs, because the ripped tracks are held there until
  // they are written out below.
  if (QMGetCacheFolder(cache))
    LFile::CreateFolderTree(cache);
  std::vector<QMRippedTrack> tracks;
  if (!RunCDRipperDialog(tracks) || tracks.empty())
    return;
  LFilePathBuffer folder;
  if (!QMGetMacAppStoreOutputFolder(folder, "CDAudioDialog", "SaveToFolder", "Audio", true))
    return;
  LFile::CreateFolderTree(folder);
  QMProject& project = *data_.GetProject();
  project.PrepareUndo("Add CD Audio");
  std::list<std::string> written;
  for (QMRippedTrack& track : tracks) {
    LFilePathBuffer name;
    // A track name that leaves nothing usable as a file name is written as Track;
    // GetFreeSoundFilePath then tells several of these apart.
    if (!LFile::PreprocessName(track.name.c_str(), name) || name[0] == '\0')
      snprintf(name, sizeof name, "%s", "Track");
    // Two tracks named alike must not write into one file.
    LFilePathBuffer path;
    if (!GetFreeSoundFilePath(folder, name, path))
      continue;
    const int rate = track.source.GetSampleRate(), channels = track.source.GetChannels();
    // A source that reports no rate or channel count is written as 44100 Hz stereo; the samples
    // are 16 bit in any case.
    LSoundSink sink = LWaveFile::OpenSinkPCM(path, rate > 0 ? rate : 44100, channels > 0 ? channels : 2, 16);
    LFilePathBuffer title;
    LFile::_GetFileNameFromPath(title, path);
    LPRSourceToSink copy(title, track.source, sink, false);
    QMMainDialogJob job{[&](LProcessInterface& process) { return Process(process, copy); }};
    const LProcessResult result = RunJob(kImportCaption, job);
    // The copier holds the sink too, so its hold is dropped before the file is closed. The file
    // must be closed before it is imported or unlinked.
    copy.sink = LSoundSink();
    sink.Close();
    // Only whole tracks are imported; a failed or cancelled one leaves no file behind.
    if (result != kLProcessCompleted) {
      unlink(path);
      continue;
    }
    written.push_front(std::string(path));
  }
  // If no track came through whole there is nothing to import, but the bins and the common steps
  // below still run.
  if (!written.empty()) {
    QMProcessMediaFilesBase result(project);
    const std::vector<std::string> paths(written.begin(), written.end());
    const uint32_t bin = GetBinsOpenFolder();
    QMMainDialogJob job{[&](LProcessInterface& process) {
      project.SetLoading(true);
      const LProcessResult done = Engine().ImportMediaFiles(process, project, paths, bin, result);
      project.SetLoading(false);
      return done;
    }};
    RunJob(kImportCaption, job);
  }
  BinsApplyClipChanges();
  AfterAddClipActions(0);
}

// ---- Drops ----

bool MainDialog::DropTakenByDocument(const LDroppedFileData& data) {
  // The first project or subtitle file in the order of the drop wins, and the other files of that
  // drop are ignored. Callers ask this before they take an undo step.
  for (LDroppedFilesIterator at(data); at.IsValid(); at.Next()) {
    LFilePathBuffer path;
    snprintf(path, sizeof path, "%s", at.GetFilePath());
    if (path[0] == '\0')
      continue;
    // Resolved in place before the tests, so a shortcut to a project file opens that project.
    QMResolveShortcutFilePath(path);
    if (IsProjectFile(path)) {
      CmLoadFile(path);
      return true;
    }
    if (QMIsLoadableSubtitleFile(path)) {
      LoadSubtitleFile(path);
      return true;
    }
  }
  return false;
}

void MainDialog::EvDropFiles(const LDroppedFileData& data) {
  if (DropTakenByDocument(data))
    return;
  QMProject& project = *data_.GetProject();
  project.PrepareUndo("Add File(s)");
  QMProcessMediaFilesBase result(project);
  const uint32_t bin = GetBinsOpenFolder();
  QMMainDialogJob job{[&](LProcessInterface& process) {
    project.SetLoading(true);
    const LProcessResult done = Engine().ImportDroppedFiles(process, project, data, bin, false, result);
    project.SetLoading(false);
    return done;
  }};
  RunJob(kImportCaption, job);
  const uint32_t select = result.count == 1 ? result.lastAdded : 0;
  if (select == 0)
    BinsSelectDefaultTab(result.lastType);
  StoreThumbnails(result);
  AfterAddClipActions(select);
}

void MainDialog::EvDropFilesToTrack(uint32_t track, int time, const LDroppedFileData& data) {
  // The drag feedback ends and the views are redrawn before anything is opened or imported, so no
  // drop mark stays on the track during a long job.
  EndTrackDropFeedback();
  uPendingViewUpdates |= 2;
  UpdateViews();
  if (DropTakenByDocument(data))
    return;
  QMProject& project = *data_.GetProject();
  project.PrepareUndo("Drop Files to Track");
  QMProcessMediaFilesBase result(project);
  const uint32_t bin = GetBinsOpenFolder();
  QMMainDialogJob job{[&](LProcessInterface& process) {
    project.SetLoading(true);
    const LProcessResult done = Engine().ImportDroppedFiles(process, project, data, bin, true, result);
    project.SetLoading(false);
    return done;
  }};
  if (RunJob(kImportCaption, job) == kLProcessCompleted) {
    StoreThumbnails(result);
    // Outside mode 3 the drop time moves to a block boundary. With a clip at 1000 to 3000, a drop
    // at 1400 goes to 1000 and one at 2600 to 3000. In mode 3 the time is passed on as it came.
    if (GetSequenceWindowMode() != 3) {
      if (const QMSequence* sequence = project.GetSequence())
        time = QMStoryboardBlocks(*sequence).SnapDropTime(time);
    }
    Handlers().EvDropClipsToTrack(project, track, time, result.added);
  }
  UpdateGUI();
  // This road does not go through AfterAddClipActions, so it has to open the log itself.
  OpenAddFilesLog();
}

// ---- Recordings ----

void MainDialog::EvAddRecordedAudioFile(const char* path, LWindow*) {
  if (path == nullptr || !LFile::TestFileExists(path))
    return;
  QMProject& project = *data_.GetProject();
  const uint32_t bin = project.GetDefaultAudioRecordingBin();
  if (bin == 0)
    return;
  // Several recordings share one undo step: the first takes it and sets the flag, and later ones
  // find it set.
  if (!bRecordAudioUndoTaken) {
    project.PrepareUndo("Record Audio");
    bRecordAudioUndoTaken = true;
  }
  uint32_t handle = 0;
  int type = 0;
  ImportOne(path, bin, "Adding Recorded Audio", handle, type);
  project.GetCurrentData()->currentBin = bin;
  BinsApplyClipChanges();
  AfterAddClipActions(handle);
  AutoSave();
  SetDirty(true);
}

void MainDialog::EvAddNarrationClip(QMNarrationClip* clip) {
  // Ours from here on, whatever becomes of it.
  std::unique_ptr<QMNarrationClip> record(clip);
  if (record == nullptr || record->path.empty() || record->position < 0 || record->window == nullptr)
    return;
  QMProject& project = *data_.GetProject();
  const uint32_t bin = project.GetDefaultAudioRecordingBin();
  if (bin == 0) {
    // Room for a path of 4096 bytes and the fixed text; snprintf cuts off what is longer.
    char message[4096 + 160];
    snprintf(message, sizeof message,
             "There was a problem adding your audio clip to the project.\nYour clip has been saved to the following "
             "location:\n%s",
             record->path.c_str());
    DisplayError(message, kProduct);
    return;
  }
  BinsApplyClipChanges();
  project.PrepareUndo("Narration");
  uint32_t handle = 0;
  int type = 0;
  if (ImportOne(record->path.c_str(), bin, kImportCaption, handle, type) != kLProcessCompleted ||
      project.GetClip(handle) == nullptr) {
    // AfterAddClipActions is not reached on this path, so the log is opened here.
    OpenAddFilesLog();
    return;
  }
  AfterAddClipActions(handle);
  // Fetched only now, because PrepareUndo lets the edit go on in a new snapshot of the project; a
  // sequence pointer taken earlier could belong to the old one.
  QMSequence* sequence = project.GetSequence();
  const QMClip* added = project.GetClip(handle);
  if (sequence == nullptr || added == nullptr)
    return;
  const int start = record->position, length = added->GetDuration(true);
  uint32_t track = 0;
  // Takes the first unlocked audio track that is free for the whole clip: at position 2000 with a
  // length of 3000 the stretch from 2000 to 5000 must be empty. If none is, a new track is added.
  for (const QMTrack& candidate : sequence->tracks) {
    if (candidate.type == kQMTrackAudio && !candidate.locked && candidate.IsRegionEmpty(start, start + length, 0)) {
      track = candidate.handle;
      break;
    }
  }
  if (track == 0)
    track = sequence->AddTrack(kQMTrackAudio);
  if (sequence->AddClipToTrack(*added, track, start) == 0)
    return;
  // The narration window is told where the placed clip ends, and only once it really lies on the
  // track.
  SendNarrationPosition(*record->window, start + length);
  uPendingViewUpdates |= 2 | 8;
  UpdateViews();
  BinsApplyClipChanges();
  if (QMClipPreview* preview = GetSequencePreviewPane())
    preview->ReloadSource(false);
}

void MainDialog::EvVideoCaptureDialogLoadFileRequested(const char* path, LWindow*) {
  QMProject& project = *data_.GetProject();
  const uint32_t bin = project.GetDefaultVideoRecordingBin();
  if (bin == 0) {
    char message[4096 + 160];
    snprintf(message, sizeof message,
             "There was a problem adding your video clip to the project.\nYour clip has been saved to the following "
             "location:\n%s",
             path != nullptr ? path : "");
    DisplayError(message, kProduct);
    return;
  }
  project.PrepareUndo("Capture Video");
  uint32_t handle = 0;
  int type = 0;
  ImportOne(path != nullptr ? path : "", bin, kImportCaption, handle, type);
  BinsApplyClipChanges();
  AfterAddClipActions(handle);
  const int captured = LUserSettingGet<int>("Stats", "NumVideosCaptured", 0);
  // captured is the count before this capture, so 4, 9 and 19 stand for the fifth, tenth and
  // twentieth.
  if (captured == 4 || captured == 9 || captured == 19)
    LUserSettingSet<bool>("InfoBar", "ShowLumoxAd", true);
  LUserSettingSet<int>("Stats", "NumVideosCaptured", captured + 1);
}

// ---- Clips placed by a view, and the export format ----

void MainDialog::EvClipsAdded() {
  AutoSave();
  if (sequenceViews_ != nullptr && sequenceViews_->IsWindowValid())
    LWindow::SetFocus(sequenceViews_->GetWindowRef());
  Handlers().RemoveEmptyTracks();
  UpdateClipPreviewText();
  UpdateSequencePreview();
  UpdateToolbarAndMenu(false);
  EnableControls();
  UpdateCaptionDirty();
  BinsApplyClipChanges();
  // The flags are set before UpdateViews, which acts on what is pending.
  uPendingViewUpdates |= 2 | 8;
  UpdateViews();
  QMProject& project = *data_.GetProject();
  QMAppUsageMaxBinClips(int(project.GetCurrentData()->clips.GetCount()));
  int sequences = 0;
  // The comparison adds 1 for a sequence and 0 for other clips.
  for (const QMClip& clip : project.GetCurrentData()->clips) sequences += clip.GetType() == kQMClipSequence;
  QMAppUsageMaxSequences(sequences);
}

// The messages' forms: records pointer-sized, read only during the call.
void MainDialog::EvDropFiles(intptr_t files) {
  if (files != 0) EvDropFiles(*reinterpret_cast<const LDroppedFileData*>(files));
}

void MainDialog::EvDropFilesToTrack(uint32_t track, int time, intptr_t files) {
  if (files != 0) EvDropFilesToTrack(track, time, *reinterpret_cast<const LDroppedFileData*>(files));
}

void MainDialog::EvAddNarrationClip(intptr_t clip) {
  // Ownership passes with the pointer: the typed form deletes the record on every path.
  if (clip != 0) EvAddNarrationClip(reinterpret_cast<QMNarrationClip*>(clip));
}

void MainDialog::EvAddRecordedAudioFile(const char* path, intptr_t window) {
  EvAddRecordedAudioFile(path, reinterpret_cast<LWindow*>(window));
}

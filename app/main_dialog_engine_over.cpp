/*
 * Turns the window's requests into calls on the engine's cache manager and into import processes
 * run under the caller's progress interface. The two reporting imports share one path: wrap the
 * input in a process object, run it, make the missing thumbnails, then join the process's report
 * into result. ImportFiles stops short of that and hands back the last added clip alone. The cache
 * loads run with a void process interface instead of a caller's.
 */
#include "app/main_dialog_engine_over.h"

#include <sys/stat.h>

#include "engine/clip_list_thumb_queue.h"
#include "engine/gui_cache_manager.h"
#include "engine/media_import.h"
#include "engine/playback_source_clip.h"
#include "llib/media/preview_format.h"
#include "engine/video_file_manager.h"
#include "llib/gen/string_listable.h"
#include "llib/unix/file.h"
#include "llib/unix/process_interface_void.h"

bool QMMainDialogEngineOver::LoadCacheIndex() {
  // A first start has no cache folder yet, and without it no video can be indexed.
  const char* folder = engine_.GetCacheManager().GetCacheFolder();
  // CreateFolderTree makes just the parents; the cache folder itself comes from mkdir, so that
  // mode 0700 keeps it to its owner.
  if (folder[0] != '\0' && !LFile::TestFolderExists(folder)) {
    LFilePathBuffer parent;
    if (LFile::_GetFolderFromPath(parent, folder))
      LFile::CreateFolderTree(parent);
    mkdir(folder, 0700);
  }
  LProcessInterfaceVoid quiet;
  return engine_.GetCacheManager().LoadFromFile(quiet);
}

void QMMainDialogEngineOver::LoadGuiCache(QMGUICacheManager& gui) {
  QMGUICacheManagerLoadData data{&gui, &engine_.GetCacheManager()};
  LProcessInterfaceVoid quiet;
  Process(quiet, data);
}

void QMMainDialogEngineOver::ClearSoundCaches() {
  // The sound data and the sound peaks.
  engine_.GetCacheManager().ClearCache(4);
  engine_.GetCacheManager().ClearCache(5);
}

void QMMainDialogEngineOver::ReleaseAllSources() { QMVideoFileManager::ReleaseAllSources(); }

LProcessResult QMMainDialogEngineOver::ImportFiles(LProcessInterface& process, QMProject& project,
                                                   const std::vector<std::string>& paths, uint32_t bin,
                                                   uint32_t& last) {
  LList<LStringListable> list;
  for (const std::string& path : paths)
    list.AddBottom(new LStringListable(path.c_str()));
  QMProcessAddMediaFiles add(project, engine_, list, bin);
  const LProcessResult result = Process(process, add);
  // Copied whatever the outcome, so a stopped import can still name a clip it had added.
  last = add.lastAdded;
  return result;
}

namespace {

// The bins' picture of each added file, made while the import's progress is up.
void MakeThumbnails(LProcessInterface& process, const QMProject& project, QMEngine& engine,
                    QMProcessMediaFilesBase& result) {
  for (QMAddedMediaFileInfo& file : result.addedFiles) {
    const QMClip* clip = project.GetProjectClip(file.clipHandle);
    // Passed over: a file that already has its picture, one whose clip is not in the project, and,
    // once a stop is asked for, the rest of the list.
    if (file.thumbnail.IsValid() || clip == nullptr || process.IsToStop())
      continue;
    QMPlaybackSourceClipFlags flags;
    flags.applySpeed = false;
    flags.generateCache = false;
    QMPlaybackSourceClip playback(*clip, project, engine.sourceServices, &flags);
    LVideoFormat format;
    QMGetPreviewFormat(format, 0);
    LImageBuffer picture;
    if (GenerateThumbFrameFromVideoSource(process, playback.OpenSource(format), clip->GetThumbPosition(), picture) ==
        kLProcessCompleted)
      file.thumbnail = std::move(picture);
  }
}

}  // namespace

LProcessResult QMMainDialogEngineOver::ImportMediaFiles(LProcessInterface& process, QMProject& project,
                                                        const std::vector<std::string>& paths, uint32_t bin,
                                                        QMProcessMediaFilesBase& result) {
  LList<LStringListable> list;
  for (const std::string& path : paths)
    list.AddBottom(new LStringListable(path.c_str()));
  QMProcessAddMediaFiles add(project, engine_, list, bin);
  const LProcessResult done = Process(process, add);
  // Runs after a failed or stopped import too, over whatever files the process lists. The return
  // value stays the import's own, so a missing thumbnail does not turn it into a failure.
  MakeThumbnails(process, project, engine_, add);
  result << add;
  return done;
}

LProcessResult QMMainDialogEngineOver::ImportDroppedFiles(LProcessInterface& process, QMProject& project,
                                                          const LDroppedFileData& drop, uint32_t bin, bool toTrack,
                                                          QMProcessMediaFilesBase& result) {
  // A drop onto a track has its own process type, which keeps the file report in its files member;
  // in the other case the process is itself the report.
  if (toTrack) {
    QMProcessDropMediaFilesToTrack add(project, engine_, drop, bin);
    const LProcessResult done = Process(process, add);
    MakeThumbnails(process, project, engine_, add.files);
    result << add.files;
    return done;
  }
  QMProcessDropMediaFiles add(project, engine_, drop, bin);
  const LProcessResult done = Process(process, add);
  MakeThumbnails(process, project, engine_, add);
  result << add;
  return done;
}

// QMMainDialogEngine: what the main window's project commands ask of the background engine
// around a change of project: its cache index, its queues, the media sources it holds, the
// snapshot its jobs read and its media import. This base stands for an engine that is not
// there: it keeps nothing and has no media import, so a project that names media files is
// refused rather than opened without its clips. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "llib/gen/process_interface.h"

class QMClip;
class QMGUICacheManager;
class QMMediaImportServices;
class QMProject;
struct LDroppedFileData;
struct QMProcessMediaFilesBase;

class QMMainDialogEngine {
public:
  virtual ~QMMainDialogEngine() = default;
  // False when the cache index could not be read; the window's thumbnails then stay unloaded.
  virtual bool LoadCacheIndex() { return false; }
  // The preview cache's regions, shown from the start.
  virtual void LoadGuiCache(QMGUICacheManager& /*gui*/) {}
  virtual void SaveCacheIndex() {}
  // The cache size limit's check; again after the options switched it on.
  virtual void StartClearThread() {}
  // The sound data and sound peak caches.
  virtual void ClearSoundCaches() {}
  virtual void ClearAllCache() {}
  virtual void StartAllQueues() {}
  virtual void StopAllQueues() {}
  virtual void CancelAllQueueItems() {}
  // The waiting jobs of a clip that is about to be deleted.
  virtual void CancelQueueItemsForClip(const QMClip& /*clip*/, const QMProject& /*project*/) {}
  virtual void ReleaseAllSources() {}
  // The private copy that every job reads from now on; never changed again.
  virtual void SetReferenceProject(std::shared_ptr<const QMProject> /*copy*/) {}
  // Null while there is none.
  virtual QMMediaImportServices* GetMediaImport() { return nullptr; }
  // Imports the files, in order, into the bin, last the clip to select (0: none); 0, 1 when
  // stopped, 2 when none could be.
  virtual LProcessResult ImportFiles(LProcessInterface& /*process*/, QMProject& /*project*/,
                                     const std::vector<std::string>& /*paths*/, uint32_t /*bin*/, uint32_t& /*last*/) {
    return kLProcessFailed;
  }
  // The same with everything the import reports joined into result: its clips, thumbnails,
  // last clip and kind, and the count of files that made clips.
  virtual LProcessResult ImportMediaFiles(LProcessInterface& process, QMProject& project,
                                          const std::vector<std::string>& paths, uint32_t bin,
                                          QMProcessMediaFilesBase& result);
  // Dropped files, on a track waiting until every added clip is ready.
  virtual LProcessResult ImportDroppedFiles(LProcessInterface& process, QMProject& project,
                                            const LDroppedFileData& drop, uint32_t bin, bool toTrack,
                                            QMProcessMediaFilesBase& result);
};

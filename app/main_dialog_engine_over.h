// QMMainDialogEngineOver: the main window's engine seam over the program's own background
// engine, which it owns: its cache index, queues, snapshot repository and media import.
#pragma once

#include "app/main_dialog_engine.h"
#include "engine/engine.h"

// The effects dialog and the export find this type by a dynamic_cast of Engine() and so reach the
// real engine. With another QMMainDialogEngine they fall back, the one to default services and a
// null engine, the other to an engine of the window's own.
class QMMainDialogEngineOver : public QMMainDialogEngine {
public:
  explicit QMMainDialogEngineOver(LQueuedNotifyDataHandler& handler) : engine_(handler) {}

  bool LoadCacheIndex() override;
  void LoadGuiCache(QMGUICacheManager& gui) override;
  void SaveCacheIndex() override { engine_.GetCacheManager().SaveToFile(); }
  // The repository passed here is the same one that SetReferenceProject publishes into.
  void StartClearThread() override { engine_.GetCacheManager().StartClearThread(engine_.GetRepository()); }
  void ClearSoundCaches() override;
  void ClearAllCache() override { engine_.GetCacheManager().ClearAllCache(); }
  void StartAllQueues() override { engine_.StartAllQueuedThreads(); }
  void StopAllQueues() override { engine_.StopAllQueuedThreads(); }
  void CancelAllQueueItems() override { engine_.CancelAllQueueItems(); }
  void CancelQueueItemsForClip(const QMClip& clip, const QMProject& project) override {
    engine_.CancelQueueItemsForClip(clip, project);
  }
  void ReleaseAllSources() override;
  void SetReferenceProject(std::shared_ptr<const QMProject> copy) override {
    engine_.GetRepository().Publish(std::move(copy));
  }
  // QMEngine is itself the import services, so this is not null, unlike the base's answer, and
  // stays valid as long as this object.
  QMMediaImportServices* GetMediaImport() override { return &engine_; }
  LProcessResult ImportFiles(LProcessInterface& process, QMProject& project, const std::vector<std::string>& paths,
                             uint32_t bin, uint32_t& last) override;
  LProcessResult ImportMediaFiles(LProcessInterface& process, QMProject& project, const std::vector<std::string>& paths,
                                  uint32_t bin, QMProcessMediaFilesBase& result) override;
  LProcessResult ImportDroppedFiles(LProcessInterface& process, QMProject& project, const LDroppedFileData& drop,
                                    uint32_t bin, bool toTrack, QMProcessMediaFilesBase& result) override;

  // Refers into this object: do not keep it past the seam's life.
  QMEngine& GetEngine() { return engine_; }

private:
  // Held by value, so it is built and destroyed together with the seam.
  QMEngine engine_;
};

// QMEngine: the main window's background engine. It publishes the project to the snapshot
// repository that every job reads, owns the background queues and the render cache, and
// starts, stops and empties the queue threads; it renders nothing itself.
#pragma once

#include <functional>
#include <memory>

#include "engine/cache_manager.h"
#include "engine/engine_queue.h"
#include "engine/engine_source_services.h"
#include "engine/process_queue_data_repository.h"
#include "llib/gen/owning_list.h"
#include "llib/gen/process_interface.h"
#include "llib/gen/ref_list.h"
#include "llib/unix/queued_notify.h"
#include "project/media_import.h"

class QMClip;
class QMClipListThumbFramesQueue;
class QMHandleList;
class QMPreviewQueue;
class QMProject;
class QMQueueItemClipListThumbFrames;
class QMQueueItemPreview;
class QMQueueItemThumbFrames;
class QMStoryboardThumbFramesQueue;
class QMThumbFramesQueue;

// The six queues by their ids; an empty slot is a queue not built yet, which the engine
// passes over.
struct QMEngineQueues {
  std::unique_ptr<QMEngineQueue> sound;              // 2
  std::unique_ptr<QMEngineQueue> preview;            // 3
  std::unique_ptr<QMEngineQueue> image;              // 5
  std::unique_ptr<QMEngineQueue> storyboardThumbs;   // 6
  std::unique_ptr<QMEngineQueue> clipListThumbs;     // 4
  std::unique_ptr<QMEngineQueue> thumbFrames;        // 1
};

// Builds the queues over the engine's repository, which every job reads the project from.
using QMEngineQueueFactory = std::function<QMEngineQueues(QMProcessQueueDataRepository&)>;

class QMEngine : public QMMediaImportServices, public QMPreviewCacheJobs {
public:
  static constexpr int kSoundPriority = 4;
  static constexpr int kPreviewPriority = 4;
  static constexpr int kImagePriority = 4;
  static constexpr int kThumbnailPriority = 0;

  // No thread starts here. Without folder paths the cache is the user's cache folder.
  explicit QMEngine(LQueuedNotifyDataHandler& handler, const QMEngineQueueFactory& makeQueues = {},
                    const char* cacheFolder = nullptr, const char* cacheIndexPath = nullptr);
  ~QMEngine() override;
  QMEngine(const QMEngine&) = delete;
  QMEngine& operator=(const QMEngine&) = delete;

  // A queue already running is left alone.
  void StartAllQueuedThreads();
  // All are asked first, then each is awaited; the dispatchers delete their waiting items.
  void StopAllQueuedThreads();
  void CancelAllQueueItems();
  // The waiting preview-cache and timeline-thumbnail jobs of a clip about to go (a track
  // clip by its own handle). Nothing for a sound clip, or a track clip that shows no
  // project clip or shows a sound clip.
  void CancelQueueItemsForClip(const QMClip& clip, const QMProject& project);

  // The media import of one path (a folder: its contents), on the calling thread.
  LProcessResult AddMediaFile(LProcessInterface& process, QMProcessAddMediaFile& data) override;
  void GetVideoDimensions(const char* path, int& width, int& height) override;

  // Moves every job into queue 4 (each told its engine and queue) and publishes the
  // project the workers read; with no queue 4 the jobs stay in the list.
  void StartGeneratingClipListThumbFrames(LList<QMQueueItemClipListThumbFrames>& jobs, const QMProject& project);
  // Queue 4 when it is the bins' thumbnail queue, else null.
  QMClipListThumbFramesQueue* GetClipListThumbQueue();
  // Publishes the project the workers read, then moves every job into queue 1 (the list
  // is emptied); with no queue 1 the jobs stay in the list.
  void StartGeneratingThumbFrames(LList<QMQueueItemThumbFrames>& jobs, const QMProject& project);
  // Queue 1 when it is the timeline's thumbnail queue, else null.
  QMThumbFramesQueue* GetThumbFramesQueue();
  // Publishes the project, then asks queue 6 for the storyboard still of each track clip
  // (256 x 144, 72 high for a sound clip, at its thumbnail position); unknown handles and
  // a missing queue 6 ask nothing.
  void StartGeneratingStoryboardThumbFrames(const QMHandleList& clips, const QMProject& project);
  // Queue 6 when it is the storyboard's thumbnail queue, else null.
  QMStoryboardThumbFramesQueue* GetStoryboardThumbQueue();

  // Publishes the project, then merges each request in order with the renders running
  // at the start (the single form below); the list keeps its items.
  void StartGeneratingCache(LList<QMQueueItemPreview>& items, const QMProject& project);
  // One request: with nothing running it goes to the head of queue 3. A request already
  // being rendered adds nothing; one inside a running render aborts it and is queued; one
  // overlapping it is cut to the part outside (after it, when it covers both sides). An
  // empty or inverted range adds nothing. running: copies of the running renders, taken
  // here when null; project: published first when given.
  void StartGeneratingCache(const QMQueueItemPreview& item, LList<LListablePtr<QMQueueItemPreview>>* running = nullptr,
                            const QMProject* project = nullptr);
  // The requests of track sources and previews, as items of queue 3.
  void StartGeneratingCache(const std::vector<QMPreviewCacheRequest>& requests, const QMProject& project) override;
  // Queue 3 when it is the preview-cache queue, else null.
  QMPreviewQueue* GetPreviewQueue();

  QMProcessQueueDataRepository& GetRepository() { return *repository_; }
  QMCacheManager& GetCacheManager() { return *cacheManager; }
  LQueuedNotifyDataHandler& GetNotifyHandler() { return handler_; }

private:
  void PublishProject(const QMProject& project);

  std::unique_ptr<QMProcessQueueDataRepository> repository_;

public:
  QMEngineQueues queues;
  std::unique_ptr<QMCacheManager> cacheManager;
  QMEngineSourceServices sourceServices;

private:
  LQueuedNotifyDataHandler& handler_;
};

// The restart of the background threads under a progress dialog.
struct QMEngineThreadStopProcessData {
  QMEngine* engine;
  LQueuedNotifyDataHandler* handler;
  bool stop;
  bool restart;
};

LProcessResult Process(LProcessInterface& process, QMEngineThreadStopProcessData& data);

/*
 * Turns requests from the main window into jobs on the background queues and controls the threads
 * that run them. Jobs read a published copy of the project, so the requests that are given a
 * project publish it before they queue anything. The queues sit in their slots as a base type, and
 * a request whose concrete queue is not there does nothing. Preview renders take one more step:
 * under a lock shared by the whole file, each is compared with the renders in progress and cut,
 * dropped or put in place of one. The destructor ends the queues before the cache manager they
 * write through.
 */
#include "engine/engine.h"

#include "engine/clip_list_thumb_queue.h"
#include "engine/image_queue.h"
#include "engine/media_import.h"
#include "engine/preview_queue.h"
#include "engine/sound_queue.h"
#include "engine/storyboard_thumb_frames_queue.h"
#include "engine/thumb_frames_queue.h"
#include "llib/media/video_file.h"
#include "llib/unix/lock_object.h"
#include "llib/unix/process_interface_void.h"
#include "project/project.h"
#include "project/track_clip.h"

QMEngine::QMEngine(LQueuedNotifyDataHandler& handler, const QMEngineQueueFactory& makeQueues, const char* cacheFolder,
                   const char* cacheIndexPath)
    : repository_(new QMProcessQueueDataRepository()), handler_(handler) {
  // A factory replaces the whole set: a slot it leaves empty stays empty and is not filled with
  // the default queue.
  if (makeQueues)
    queues = makeQueues(*repository_);
  else {
    queues.sound.reset(new QMEngineQueueOf<QMSoundQueue>(*repository_));
    queues.preview.reset(new QMEngineQueueOf<QMPreviewQueue>(*repository_));
    queues.image.reset(new QMEngineQueueOf<QMImageQueue>(*repository_));
    queues.clipListThumbs.reset(new QMEngineQueueOf<QMClipListThumbFramesQueue>(*repository_));
    queues.thumbFrames.reset(new QMEngineQueueOf<QMThumbFramesQueue>(*repository_));
    queues.storyboardThumbs.reset(new QMEngineQueueOf<QMStoryboardThumbFramesQueue>(*repository_));
  }
  // Both paths are needed; with only one of them the default cache is used.
  if (cacheFolder != nullptr && cacheIndexPath != nullptr)
    cacheManager.reset(new QMCacheManager(cacheFolder, cacheIndexPath));
  else
    cacheManager.reset(new QMCacheManager());
  // The services keep plain pointers to the manager and to this engine, so the destructor has to
  // clear both.
  sourceServices.SetCacheManager(cacheManager.get());
  sourceServices.SetPreviewCacheJobs(this);
}

QMEngine::~QMEngine() {
  // Cleared before the queues go, so that no source can ask for a preview render through an engine
  // that is being taken down.
  sourceServices.SetPreviewCacheJobs(nullptr);
  // The queues' workers write through the cache manager: they end before it goes.
  queues.thumbFrames.reset();
  queues.clipListThumbs.reset();
  queues.storyboardThumbs.reset();
  queues.image.reset();
  queues.preview.reset();
  queues.sound.reset();
  sourceServices.SetCacheManager(nullptr);
  cacheManager.reset();
}

namespace {

// Makes the merge of a preview request and its addition one step: two requests never both
// pass the uniqueness test. Taken before the queue's lock, never inside it.
LLockObject mtx;

void StartQueue(QMEngineQueue* queue, LQueuedNotifyDataHandler& handler, int priority) {
  if (queue != nullptr && !queue->IsRunning())
    queue->Start(handler, priority);
}

}  // namespace

LProcessResult QMEngine::AddMediaFile(LProcessInterface& process, QMProcessAddMediaFile& data) {
  return QMImportMediaFile(process, data);
}

// A null path is treated as an empty one, and a file that can't be opened gives 0 x 0, which is
// how a caller tells failure.
void QMEngine::GetVideoDimensions(const char* path, int& width, int& height) {
  LProcessInterfaceVoid quiet;
  LVideoSource video = LVideoFile::OpenSource(quiet, path ? path : "");
  const bool open = video.Get() != nullptr && !video.Get()->Error();
  width = open ? int(video.GetFormat().imageFormat.width) : 0;
  height = open ? int(video.GetFormat().imageFormat.height) : 0;
}

// A copy that sources already read, or the one of a held project, is published as it is.
void QMEngine::PublishProject(const QMProject& project) {
  repository_->Publish(sourceServices.GetProjectCopies().CopyOf(project));
}

QMClipListThumbFramesQueue* QMEngine::GetClipListThumbQueue() {
  // The cast gives null both for an empty slot and for a factory's queue of another kind, so
  // callers need a single test. The other getters work the same way.
  auto* queue = dynamic_cast<QMEngineQueueOf<QMClipListThumbFramesQueue>*>(queues.clipListThumbs.get());
  return queue != nullptr ? &queue->queue : nullptr;
}

void QMEngine::StartGeneratingClipListThumbFrames(LList<QMQueueItemClipListThumbFrames>& jobs,
                                                  const QMProject& project) {
  QMClipListThumbFramesQueue* queue = GetClipListThumbQueue();
  if (queue == nullptr || jobs.IsEmpty()) return;
  for (QMQueueItemClipListThumbFrames& job : jobs) {
    // Set before the hand-over, since a running worker may take a job as soon as it is added.
    job.engine = this;
    job.queue = queue;
  }
  PublishProject(project);
  queue->AddItems(jobs);
}

QMThumbFramesQueue* QMEngine::GetThumbFramesQueue() {
  auto* queue = dynamic_cast<QMEngineQueueOf<QMThumbFramesQueue>*>(queues.thumbFrames.get());
  return queue != nullptr ? &queue->queue : nullptr;
}

void QMEngine::StartGeneratingThumbFrames(LList<QMQueueItemThumbFrames>& jobs, const QMProject& project) {
  QMThumbFramesQueue* queue = GetThumbFramesQueue();
  if (queue == nullptr || jobs.IsEmpty()) return;
  // The project first: a worker that starts at once finds the clips it names.
  PublishProject(project);
  queue->AddItems(jobs);
}

QMStoryboardThumbFramesQueue* QMEngine::GetStoryboardThumbQueue() {
  auto* queue = dynamic_cast<QMEngineQueueOf<QMStoryboardThumbFramesQueue>*>(queues.storyboardThumbs.get());
  return queue != nullptr ? &queue->queue : nullptr;
}

void QMEngine::StartGeneratingStoryboardThumbFrames(const QMHandleList& clips, const QMProject& project) {
  QMStoryboardThumbFramesQueue* queue = GetStoryboardThumbQueue();
  if (queue == nullptr || clips.IsEmpty()) return;
  LList<QMQueueItemStoryboardThumbFrames> jobs;
  for (const QMHandle& node : clips) {
    const uint32_t handle = node.handle;
    const QMClip* clip = project.GetClip(handle);
    // Only track clips pass, which is what makes the static cast below valid.
    if (clip == nullptr || clip->GetType() != kQMClipTrackClip) continue;
    const QMClip* shown = project.GetProjectClip(static_cast<const QMTrackClip*>(clip)->shownClip);
    // A track clip whose project clip can't be found counts as not being sound and gets the full
    // height.
    const bool sound = shown != nullptr && shown->GetType() == kQMClipSound;
    jobs.AddBottom(new QMQueueItemStoryboardThumbFrames(
        this, handle, clip->GetThumbPosition(), QMQueueItemStoryboardThumbFrames::kWidth,
        sound ? QMQueueItemStoryboardThumbFrames::kSoundHeight : QMQueueItemStoryboardThumbFrames::kHeight));
  }
  // When no handle named a track clip, the project isn't published either.
  if (jobs.IsEmpty()) return;
  PublishProject(project);
  queue->AddItems(jobs);
}

QMPreviewQueue* QMEngine::GetPreviewQueue() {
  auto* queue = dynamic_cast<QMEngineQueueOf<QMPreviewQueue>*>(queues.preview.get());
  return queue != nullptr ? &queue->queue : nullptr;
}

void QMEngine::StartGeneratingCache(const std::vector<QMPreviewCacheRequest>& requests, const QMProject& project) {
  LList<QMQueueItemPreview> items;
  for (const QMPreviewCacheRequest& request : requests)
    items.AddBottom(new QMQueueItemPreview(this, project, request.handle, request.start, request.end));
  StartGeneratingCache(items, project);
}

void QMEngine::StartGeneratingCache(LList<QMQueueItemPreview>& items, const QMProject& project) {
  QMPreviewQueue* queue = GetPreviewQueue();
  if (queue == nullptr) return;
  PublishProject(project);
  LList<LListablePtr<QMQueueItemPreview>> running;
  // Copied once, so each request in the list is compared with the same set of renders. The list is
  // passed on even when empty, so these requests go through AddItemUnique and not to the head of
  // the queue.
  queue->CopyCurrentItems(running);
  for (const QMQueueItemPreview& item : items) StartGeneratingCache(item, &running, nullptr);
}

// Compares one request with the running renders and queues what they don't cover. For a render of
// 1000 to 3000, a request for 2000 to 4000 becomes 3000 to 4000, and one for 500 to 2000 becomes
// 500 to 1000. One for 500 to 3500 keeps only 3000 to 3500. Each cut applies to the result of the
// one before, so the order of the renders matters.
void QMEngine::StartGeneratingCache(const QMQueueItemPreview& item, LList<LListablePtr<QMQueueItemPreview>>* running,
                                    const QMProject* project) {
  QMPreviewQueue* queue = GetPreviewQueue();
  if (queue == nullptr || item.end <= item.start) return;
  // Held until the request is queued, so that a second caller compares only after this one has
  // been added.
  LLockObjectScope hold(mtx);
  if (project != nullptr) PublishProject(*project);
  // Lives as long as the function because running may be pointed at it.
  LList<LListablePtr<QMQueueItemPreview>> own;
  if (running == nullptr) {
    if (!queue->CopyCurrentItems(own)) {
      queue->AddItem(item, true);
      return;
    }
    running = &own;
  }
  QMQueueItemPreview merged(item);
  bool narrowed = false;
  for (const LListablePtr<QMQueueItemPreview>& node : *running) {
    const QMQueueItemPreview& render = *node;
    // Only a render of the same kind and the same clip state can stand in for the request; others
    // are passed over, whatever their range.
    if (render.isTransition != merged.isTransition || render.clipState != merged.clipState) continue;
    // A whole-range render was asked with length 0: it reaches its end.
    const int renderLength = render.length > 0 ? render.length : render.end - render.start;
    const int reach = render.start + renderLength;
    // The very range is already being rendered, so nothing is queued.
    if (merged.start == render.start && merged.end == merged.start + renderLength) return;
    // For a render of 1000 to 3000 this is a request such as 1500 to 2500. The exact match has
    // returned above, so a render is not stopped for its own range.
    if (merged.start >= render.start && merged.end <= reach) {
      // Wanted sooner than the running render gets there: it stops, keeping what it wrote,
      // and the request goes instead.
      queue->RemoveItem(render);
      break;
    }
    if (merged.start < render.end && merged.end > reach) {
      merged.start = reach;
      narrowed = true;
    }
    if (merged.end > render.start && merged.start < render.start) {
      merged.end = render.start;
      narrowed = true;
    }
  }
  if (merged.end <= merged.start) return;
  // Only a cut request gets a new length; an uncut one keeps its own, including the 0 that stands
  // for the whole range.
  if (narrowed) merged.length = merged.end - merged.start;
  queue->AddItemUnique(merged, false);
}

void QMEngine::StartAllQueuedThreads() {
  StartQueue(queues.sound.get(), handler_, kSoundPriority);
  StartQueue(queues.image.get(), handler_, kImagePriority);
  StartQueue(queues.preview.get(), handler_, kPreviewPriority);
  StartQueue(queues.storyboardThumbs.get(), handler_, kThumbnailPriority);
  StartQueue(queues.clipListThumbs.get(), handler_, kThumbnailPriority);
  StartQueue(queues.thumbFrames.get(), handler_, kThumbnailPriority);
}

void QMEngine::StopAllQueuedThreads() {
  // Asking all of them before waiting lets the threads wind down side by side, so the wait is
  // nearer to the slowest queue than to the sum of all.
  QMEngineQueue* soon[] = {queues.thumbFrames.get(), queues.sound.get(), queues.preview.get(),
                           queues.image.get(), queues.storyboardThumbs.get(), queues.clipListThumbs.get()};
  for (QMEngineQueue* queue : soon) {
    if (queue != nullptr)
      queue->StopThreadSoon();
  }
  QMEngineQueue* now[] = {queues.sound.get(), queues.preview.get(), queues.image.get(),
                          queues.storyboardThumbs.get(), queues.clipListThumbs.get(), queues.thumbFrames.get()};
  for (QMEngineQueue* queue : now) {
    if (queue != nullptr)
      queue->StopThreadNow();
  }
}

void QMEngine::CancelAllQueueItems() {
  QMEngineQueue* order[] = {queues.sound.get(), queues.preview.get(), queues.image.get(),
                            queues.storyboardThumbs.get(), queues.clipListThumbs.get(), queues.thumbFrames.get()};
  for (QMEngineQueue* queue : order) {
    if (queue != nullptr)
      queue->Clear();
  }
}

void QMEngine::CancelQueueItemsForClip(const QMClip& clip, const QMProject& project) {
  // The shown clip only decides whether there is anything to remove. The removal itself goes by
  // the handle of the clip passed in, even for a track clip.
  const QMClip* shown = &clip;
  if (clip.GetType() == kQMClipTrackClip)
    shown = project.GetProjectClip(static_cast<const QMTrackClip&>(clip).shownClip);
  if (shown == nullptr || shown->GetType() == kQMClipSound)
    return;
  for (QMEngineQueue* queue : {queues.preview.get(), queues.thumbFrames.get()}) {
    if (queue != nullptr)
      queue->RemoveItemsForClip(clip.handle);
  }
}

// Runs up to three steps: empty the queues, stop the threads, start them again. A stop by the user
// is looked at only before the first step, so the threads are not left half stopped. Without stop,
// restart has no effect.
LProcessResult Process(LProcessInterface& process, QMEngineThreadStopProcessData& data) {
  if (process.IsToStop())
    return kLProcessStopped;
  process.SetStatus("Cancelling queued processes", 0);
  data.engine->CancelAllQueueItems();
  if (!data.stop)
    return kLProcessCompleted;
  process.SetStatus("Stopping queue process threads", 0);
  // The step count depends on restart: a third done of three steps, or half done of two.
  process.SetProgress(data.restart ? 1.0 / 3 : 1.0 / 2);
  data.engine->StopAllQueuedThreads();
  if (data.restart) {
    process.SetStatus("Restarting queue process threads", 0);
    process.SetProgress(2.0 / 3);
    // Relies on the stop above having waited for each thread, since a queue that still runs would
    // be passed over and not started again.
    data.engine->StartAllQueuedThreads();
  }
  return kLProcessCompleted;
}

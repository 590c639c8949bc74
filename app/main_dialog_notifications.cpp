// What the engine's worker queues and the export queue report, delivered here on the main
// thread. A progress report's custom data and a finished job's queue item become the
// window's when they arrive: each is freed here exactly once, whatever else happens.
#include <memory>
#include <unordered_set>
#include <vector>

#include "app/main_dialog.h"
#include "engine/image_queue.h"
#include "project/clip_file.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"

namespace {

// Sorts each report by the queue it came from and then by its kind: custom data is progress to
// store and show, finished means the job is over. EvQueuedNotifyData is the entry and passes the
// record to the handler for its queue. The handlers first change what is shared, the clip states
// in the project or the GUI cache, and only then tell the bins, previews and sequence views to
// refresh from it. Those windows may be absent, so each is tested before it is used.
constexpr unsigned kThumbframes = 1, kSoundCache = 2, kPreviewCache = 3, kClipListThumbs = 4,
                   kImages = 5, kStoryboardThumbs = 6, kExportQueue = 7;

// Handle 0 means no clip, so a preview with nothing open never matches a list.
bool Lists(const QMHandleList& list, uint32_t handle) {
  return handle != 0 && list.DoesExist(handle);
}

}  // namespace

void MainDialog::EvQueuedNotifyData(unsigned type, const void* data, unsigned long length) {
  if (data == nullptr)
    return;
  const auto& record = *static_cast<const QMProcessQueueNotificationData*>(data);
  switch (type) {
    case kThumbframes: NotifyThumbframes(record); return;
    case kSoundCache: NotifySound(record); return;
    case kPreviewCache: NotifyVideoCache(record); return;
    case kClipListThumbs:
      if (bins_.HasInstances())
        bins_->EvQueuedNotifyData(type, data, length);
      return;
    case kImages:
      if (record.kind == QMProcessQueueNotificationData::kFinished)
        EvProcessQueueImageReady(&record);
      return;
    case kStoryboardThumbs:
      // With no sequence views to pass the report to, a finished item is deleted here.
      if (sequenceViews_ != nullptr)
        sequenceViews_->EvQueuedNotifyData(type, data, length);
      else if (record.kind == QMProcessQueueNotificationData::kFinished)
        delete record.item;
      return;
    case kExportQueue: EvExportQueueNotifyData(record); return;
    default:
      return;
  }
}

void MainDialog::NotifyThumbframes(const QMProcessQueueNotificationData& record) {
  if (record.kind == QMProcessQueueNotificationData::kFinished) {
    delete record.item;
    return;
  }
  if (record.kind != QMProcessQueueNotificationData::kCustomData || record.customData == nullptr)
    return;
  // Ownership is taken before anything else can return. The cast that follows is unchecked and
  // relies on this queue sending no other type of custom data.
  std::unique_ptr<QMQueueItemNotifyCustomData> owned(record.customData);
  auto& frames = static_cast<QMQueueItemNotifyCustomDataThumbframes&>(*owned);
  // The cache is filled before the views and panes are told, as they are refreshed for the new
  // frame.
  AddThumbframeToGuiCache(record.item, frames);
  if (sequenceViews_ != nullptr)
    sequenceViews_->UpdateThumbnails(frames.trackClips);
  for (PreviewHolder* pane : {&clipPreview_, &sequencePreview_}) {
    // A pane may show a project clip or a clip placed on a track, so its active handle is looked
    // for in both lists.
    if (pane->HasInstances() && (Lists(frames.projectClips, (*pane)->GetActiveClip()) ||
                                 Lists(frames.trackClips, (*pane)->GetActiveClip())))
      (*pane)->UpdateThumbframes();
  }
  // The frames reference points into this object and must not be used past here.
  owned.reset();
  UpdateDialogThumbframes();
}

void MainDialog::NotifySound(const QMProcessQueueNotificationData& record) {
  if (record.kind == QMProcessQueueNotificationData::kFinished) {
    // The sound handler takes the item over and frees it, so it is not deleted here.
    EvProcessQueueSoundReady(static_cast<QMQueueItemSound*>(record.item));
    return;
  }
  if (record.kind != QMProcessQueueNotificationData::kCustomData || record.customData == nullptr)
    return;
  std::unique_ptr<QMQueueItemNotifyCustomData> owned(record.customData);
  auto& progress = static_cast<QMQueueItemNotifyCustomDataSoundProgress&>(*owned);
  SetSoundCacheProgress(record.item, progress.percent);
  if (bins_.HasInstances())
    bins_->UpdateSoundClipTextProcessingPercent(progress.clips, progress.percent);
}

void MainDialog::NotifyVideoCache(const QMProcessQueueNotificationData& record) {
  if (record.kind == QMProcessQueueNotificationData::kFinished) {
    delete record.item;
    return;
  }
  if (record.kind != QMProcessQueueNotificationData::kCustomData || record.customData == nullptr)
    return;
  std::unique_ptr<QMQueueItemNotifyCustomData> owned(record.customData);
  auto& cache = static_cast<QMQueueItemNotifyCustomDataVideoCache&>(*owned);
  // Only regions that differ from the kept ones cause a redraw of the cache bars; a repeated
  // report leaves them alone. An open effects dialog is updated either way.
  if (SetVideoCacheRegions(record.item, cache)) {
    if (sequenceViews_ != nullptr)
      sequenceViews_->RedrawCacheBars(cache.clips);
    if (clipPreview_.HasInstances() && (Lists(cache.projectClips, clipPreview_->GetActiveClip()) ||
                                        Lists(cache.clips, clipPreview_->GetActiveClip())))
      clipPreview_->UpdateMarkedRegion();
  }
  owned.reset();
  if (IsEffectsDialogOpen())
    UpdateDialogMarkedRegions();
}

// The frame is taken over by the cache; a frame without a key or pixels is dropped.
void MainDialog::AddThumbframeToGuiCache(const QMQueueItemBase*, QMQueueItemNotifyCustomDataThumbframes& data) {
  if (data.cacheKey.empty() || !data.frame.IsValid())
    return;
  guiCache_.AddThumbframe(data.cacheKey.c_str(), data.frame);
}

// Until the engine's sound reports are kept here, the window keeps no percents of its own.
void MainDialog::SetSoundCacheProgress(const QMQueueItemBase*, int) {}

// The regions go under the render's state text, the key the views look them up by; false
// when they are the ones kept already.
bool MainDialog::SetVideoCacheRegions(const QMQueueItemBase*, const QMQueueItemNotifyCustomDataVideoCache& data) {
  // Without a key nothing could find the regions again, so they count as unchanged and no redraw
  // follows.
  if (data.cacheKey.empty())
    return false;
  return guiCache_.SetVideoCacheRegions(data.cacheKey.c_str(), data.regions);
}

void MainDialog::EvProcessQueueSoundReady(QMQueueItemSound* item) {
  if (item == nullptr)
    return;
  std::unique_ptr<QMQueueItemSound> owned(item);
  QMProject& project = *data_.GetProject();
  project.SetClipsState(item->filePath, 0);
  QMHandleList selected;
  if (bins_.HasInstances())
    bins_->GetSelectedItems(selected, true);
  const QMSequence* current = project.GetSequence();
  // A file may have thousands of clips: what is asked of each is asked once for them all.
  QMHandleList clips;
  project.GetProjectClipsWithFilePath(clips, item->filePath);
  // These are plain pointers to the project's clips, so nothing in the loop may remove a clip
  // before the list is handed to the bins.
  std::vector<const QMClip*> ready;
  std::unordered_set<uint32_t> readyHandles;
  for (const QMHandle& node : clips) {
    const QMClip* clip = project.GetProjectClip(node.handle);
    if (clip == nullptr)
      continue;
    ready.push_back(clip);
    readyHandles.insert(clip->handle);
    if (bins_.HasInstances() && bins_->IsThumbStyle())
      bins_->ReloadThumbForClip(clip->handle);
    if (clipPreview_.HasInstances()) {
      const uint32_t shown = clipPreview_->GetActiveClip();
      // The test for 0 keeps an empty pane from matching a clip whose link is also 0. A pane that
      // shows the clip or its linked partner is reloaded in place; otherwise the clip is opened
      // only when it is the sole selection.
      if (shown != 0 && (shown == clip->handle || shown == clip->GetLinkedClip()))
        clipPreview_->ReloadSource(false);
      else if (selected.GetCount() == 1 && selected.begin()->handle == clip->handle &&
               shown != clip->handle)
        clipPreview_->OpenClip(clip->handle, false);
    }
  }
  if (bins_.HasInstances())
    bins_->UpdateClipsTextNotProcessing(ready);
  bool sequenceReload = false;
  if (current != nullptr && !readyHandles.empty()) {
    for (const QMTrack& track : current->tracks) {
      for (const QMTrackClip& placed : track.clips) {
        // The set keeps this to one lookup for each placed clip: 500 placed clips against 2000
        // ready ones need at most 500 lookups, not a million comparisons. One hit is enough, since
        // the preview is reloaded as a whole.
        if (readyHandles.count(placed.shownClip) != 0) {
          sequenceReload = true;
          break;
        }
      }
      if (sequenceReload)
        break;
    }
  }
  if (sequenceReload && sequencePreview_.HasInstances())
    sequencePreview_->ReloadSource(false);
  // In thumb style the loop above has already reloaded the clips one by one; the other style gets
  // its change applied once, here.
  if (bins_.HasInstances() && !bins_->IsThumbStyle())
    bins_->UiClipsChangeApply();
  owned.reset();
  UpdateToolbarAndMenu(false);
  if (bins_.HasInstances())
    bins_->EnableControls();
  if (sequenceViews_ != nullptr) {
    // The track data is reloaded first, so that the redraw shows the finished sound.
    sequenceViews_->ReloadTrackData();
    sequenceViews_->Redraw();
  }
}

void MainDialog::EvProcessQueueImageReady(const QMProcessQueueNotificationData* data) {
  if (data == nullptr || data->item == nullptr)
    return;
  std::unique_ptr<QMQueueItemBase> owned(data->item);
  const auto& item = static_cast<const QMQueueItemImage&>(*data->item);
  QMProject& project = *data_.GetProject();
  // The path points into the item, so it is good only until the item is freed near the end.
  const char* path = item.path.GetString();
  // A job with a nonzero result leaves its clips in state 2, any other in state 0. This comes
  // before the bins refresh the clips' text.
  project.SetClipsState(path, data->result != 0 ? 2 : 0);
  QMHandleList selected;
  if (bins_.HasInstances())
    bins_->GetSelectedItems(selected, true);
  QMHandleList clips;
  project.GetProjectClipsWithFilePath(clips, path);
  for (const QMHandle& node : clips) {
    const QMClip* clip = project.GetProjectClip(node.handle);
    // Clips of another type may share the path, and they are left as they are.
    if (clip == nullptr || clip->GetType() != kQMClipImage)
      continue;
    if (bins_.HasInstances()) {
      if (bins_->IsThumbStyle())
        bins_->ReloadThumbForClip(clip->handle);
      bins_->UpdateClipTextNotProcessing(*clip);
    }
    // Opens the clip only if it is the sole selection and not already shown; with two clips
    // selected the pane stays as it is.
    if (clipPreview_.HasInstances() && selected.GetCount() == 1 &&
        selected.begin()->handle == clip->handle && clipPreview_->GetActiveClip() != clip->handle)
      clipPreview_->OpenClip(clip->handle, false);
  }
  owned.reset();
  UpdateToolbarAndMenu(false);
}

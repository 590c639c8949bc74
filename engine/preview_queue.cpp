/*
 * Renders the preview cache of one clip or transition per queue item, and picks which item goes
 * next. An item carries a handle and a range; the job looks the handle up in its own project
 * snapshot, derives the cache key from the render state, opens a source for the range and writes
 * its frames through a sink into a new cache file. The file is registered with the cache manager
 * before the first frame and grows there as frames arrive. Each change is reported after the
 * manager knows of it, since the reports are built from what the manager holds.
 */
#include "engine/preview_queue.h"

#include <climits>
#include <memory>
#include <vector>

#include "engine/background_decoder_threads.h"
#include "engine/cache_manager.h"
#include "engine/cache_video_sink.h"
#include "engine/engine.h"
#include "engine/playback_source_clip.h"
#include "engine/preview_queue_order.h"
#include "engine/track_video_source.h"
#include "engine/video_file_manager.h"
#include "llib/gen/tick_count.h"
#include "llib/media/preview_format.h"
#include "llib/media/region_video_source.h"
#include "llib/media/video_frame.h"
#include "llib/unix/lock_object.h"
#include "project/clip_image.h"
#include "project/file_locker.h"
#include "project/frame_size.h"
#include "project/project.h"
#include "project/project_data.h"
#include "project/sequence.h"
#include "project/track.h"
#include "project/track_clip.h"
#include "project/video_file_open_params.h"

namespace {

// From the cache check to the registration of the new file: two workers never create two
// files for one region.
LLockObject mtxProcess;

// Uses the same in and out that an item takes as its default range, so the key and the rendered
// range speak of the same stretch.
void ClipStateOf(const QMClip& clip, const QMProject& project, QMClipState& state) {
  clip.GetState(state, project, clip.GetIn(false), clip.GetOut(false), true, nullptr);
}

void PostRegions(QMProcessQueueInterface& process, QMCacheManager& manager, const QMCacheID& id,
                 const QMProcessQueueDataRepository& repository, bool isTransition) {
  process.NotifyWithData(QMGetNotifyData(manager, id, repository, isTransition));
}

}  // namespace

// If either bound is -1, both are replaced by the whole transition or the clip's in and out. The
// length is taken from the arguments before that, so it is 0 for a -1, -1 item until Process works
// it out.
QMQueueItemPreview::QMQueueItemPreview(QMEngine* owner, const QMProject& project, uint32_t handle, int from, int to)
    : engine(owner), clipHandle(handle), start(from), end(to), length(to - from) {
  transition = project.GetTransition(handle);
  isTransition = transition != nullptr;
  if (!isTransition) clip = project.GetClip(handle);
  FillState(project);
  if (start == -1 || end == -1) {
    if (transition != nullptr) {
      start = 0;
      end = transition->GetDuration();
    } else if (clip != nullptr) {
      start = clip->GetIn(false);
      end = clip->GetOut(false);
    }
  }
}

// The clip and transition pointers are left out, as they belong to a project the copy may outlive.
// Init finds them again from the handle.
QMQueueItemPreview::QMQueueItemPreview(const QMQueueItemPreview& other)
    : QMQueueItemBase(),
      engine(other.engine),
      clipHandle(other.clipHandle),
      start(other.start),
      end(other.end),
      length(other.length),
      clipState(other.clipState),
      isTransition(other.isTransition),
      format(other.format) {}

void QMQueueItemPreview::FillState(const QMProject& project) {
  if (transition != nullptr)
    project.GetTransitionState(*transition, clipState);
  else if (clip != nullptr)
    ClipStateOf(*clip, project, clipState);
}

// Ties the item to the project it will be rendered from. The state is made anew, so the cache key
// follows edits made since the item was queued, while start and end stay as they were. False means
// that the handle no longer names anything.
bool QMQueueItemPreview::Init(const QMProject* project) {
  clip = nullptr;
  transition = nullptr;
  if (project == nullptr) return false;
  transition = project->GetTransition(clipHandle);
  isTransition = transition != nullptr;
  if (!isTransition) clip = project->GetClip(clipHandle);
  if (transition == nullptr && clip == nullptr) return false;
  FillState(*project);
  return true;
}

// The handle takes no part: two clips with equal render state and range would give the same cached
// frames, so they count as one item.
bool QMQueueItemPreview::operator==(const QMQueueItemPreview& other) const {
  return isTransition == other.isTransition && clipState == other.clipState && start == other.start &&
         end == other.end && length == other.length;
}

QMQueueItemPreview* QMPreviewQueue::GetNextProcessItem(const QMProject& project) {
  LList<QMQueueItemPreview>& items = Items();
  QMQueueItemPreview* last = nullptr;
  // Leaves last at the end of the list, the fallback for when the order picks nothing.
  for (QMQueueItemPreview& item : items) last = &item;
  // The order is worked out once a snapshot: a clip's render state is long to make, and
  // a large timeline's every clip was made again for each job handed out.
  const std::shared_ptr<const QMProject>& snapshot = NextItemSnapshot();
  std::unique_ptr<QMPreviewQueueOrder> once;
  const QMPreviewQueueOrder* order = nullptr;
  // The kept order may be used only for the very snapshot it was made from; another project gets
  // an order that lives for this call.
  if (snapshot != nullptr && snapshot.get() == &project) {
    if (orderFor_ != snapshot || order_ == nullptr) {
      order_ = std::make_unique<QMPreviewQueueOrder>(project);
      // Holding the snapshot keeps its address from being reused, so the comparison above cannot
      // mistake a new project for the old one.
      orderFor_ = snapshot;
    }
    order = order_.get();
  } else {
    once = std::make_unique<QMPreviewQueueOrder>(project);
    order = once.get();
  }
  QMQueueItemPreview* next = order->Pick(items);
  return next != nullptr ? next : last;
}

// Builds the report from the repository's current project, not the job's snapshot, so it names the
// clips that have this state now. The caller owns the result, and whoever receives the report
// deletes it.
QMQueueItemNotifyCustomDataVideoCache* QMGetNotifyData(QMCacheManager& manager, const QMCacheID& id,
                                                       const QMProcessQueueDataRepository& repository,
                                                       bool isTransition) {
  auto* data = new QMQueueItemNotifyCustomDataVideoCache();
  data->cacheKey = id.clipState.text.GetString();
  QMCacheFileList files;
  manager.GetCacheFiles(id, files, false);
  QMProject snapshot(false);
  repository.GetProject(snapshot);
  if (isTransition) {
    QMHandleList transitions;
    // A transition is reported through the clips on either side of it; a handle of 0 means that
    // side has none.
    snapshot.GetTransitionsWithState(transitions, id.clipState);
    for (const QMHandle& node : transitions) {
      const QMTransitionBase* transition = snapshot.GetTransition(node.handle);
      if (transition == nullptr) continue;
      if (transition->hclipa != 0) data->clips.AddHandle(transition->hclipa);
      if (transition->hclipb != 0) data->clips.AddHandle(transition->hclipb);
    }
  } else {
    snapshot.GetVideoTrackClipsWithStateString(data->clips, id.clipState.text.GetString());
    snapshot.GetProjectClipsWithStateString(data->projectClips, id.clipState.text.GetString());
  }
  for (const QMCacheFile& file : files) data->regions.AddBottom(new QMGUIVideoCacheRegion(file.GetStart(), file.GetEnd()));
  return data;
}

namespace {

// Pixels left free on each side of the picture, so a border counts twice in the frame's width or
// height.
struct Borders {
  int horizontal = 0;
  int vertical = 0;
};

// A plain video clip straight from its file in planar YUV 4:2:0, letterboxed to the
// preview size by the sink's borders; an error source when the clip does not qualify.
LVideoSource OpenNative(QMProcessQueueInterface& process, QMQueueItemPreview& item, const QMClip& projectClip,
                        const QMProject& snapshot, Borders& borders) {
  if (projectClip.GetType() != kQMClipVideo) return LVideoSource();
  // Effects and speed changes need the full render path, so such a clip is turned away here before
  // its file is examined.
  if (item.clip->GetEffectChain().IsEnabled() || item.clip->GetEffectChain().speed != 1) return LVideoSource();
  const auto& file = static_cast<const QMClipImage&>(projectClip);
  QMVideoFileManagerOpenSourceParams params;
  params.filePath = file.GetFilePath();
  params.rotation = file.rotation;
  params.stretch = file.GetStretchAspectRatio();
  params.crop = file.GetCropAspectRatio();
  LVideoFormat native;
  if (!QMVideoFileManager::GetNativeVideoFormat(process, native, params)) return LVideoSource();
  const LVideoFormat eye = QMGetDemuxedStereoscopicFrameSize(file.stereoFormat, file.stereoStretch, native);
  if (eye.imageFormat.pf != LPF_YUV420P || eye.imageFormat.width <= 0 || eye.imageFormat.height <= 0)
    return LVideoSource();
  // The format is switched in the item itself, because the sink is later built from it. If the
  // open fails it has to go back to BGRA for the fallback source.
  QMGetPreviewFormat(item.format, LPF_YUV420P);
  LVideoSource source = projectClip.OpenSource(snapshot, item.format, item.engine->sourceServices, nullptr);
  if (source.Error()) {
    QMGetPreviewFormat(item.format, LPF_B8G8R8A8);
    return source;
  }
  const int width = item.format.imageFormat.width, height = item.format.imageFormat.height;
  item.format.aspectRatio = LAspectRatio(width, height);
  item.format.aspectRatio.Simplify();
  if (item.format.aspectRatio == eye.aspectRatio) return source;
  // The picture's display shape, not its stored pixels: a 4:3 picture stored in 16:9
  // pixels still needs its side borders.
  LAspectRatio shape = eye.aspectRatio;
  // A file without a usable aspect ratio is taken to have square pixels.
  if (shape.num <= 0 || shape.den <= 0) shape = LAspectRatio(eye.imageFormat.width, eye.imageFormat.height);
  // A frame wider than the picture gets side borders: 4:3 in 640x360 is 480 wide, leaving (640 -
  // 480) / 2 = 80 on each side. A narrower one gets them above and below: 16:9 in 320x240 is 180
  // high, leaving 30. The 64-bit product keeps large sizes from overflowing.
  if (float(width) / float(height) > float(shape.num) / float(shape.den))
    borders.horizontal = (width - int(int64_t(height) * shape.num / shape.den)) / 2;
  else
    borders.vertical = (height - int(int64_t(width) * shape.den / shape.num)) / 2;
  return source;
}

// The job's source of the region, or an error source.
LVideoSource OpenRegionSource(QMProcessQueueInterface& process, QMQueueItemPreview& item, const QMProject& snapshot,
                              Borders& borders) {
  if (item.isTransition) {
    const QMTransitionBase& transition = *item.transition;
    const QMClip* first = snapshot.GetClip(transition.hclipa);
    const QMTrack* track = first != nullptr ? snapshot.GetTrackForTrackClip(*first) : nullptr;
    if (first == nullptr || track == nullptr || first->GetType() != kQMClipTrackClip) return LVideoSource();
    QMTrackVideoSourceOpenFlags flags;
    flags.useClipCache = true;
    flags.useTransitionCache = false;
    LVideoSource source(
        new QMTrackVideoSource(*track, snapshot, item.format, item.engine->sourceServices, flags));
    // The region is laid around the cut on the track's own time line: with the first clip ending
    // at 5000, 400 before and 600 after give 4600 to 5600.
    const int cut = static_cast<const QMTrackClip*>(first)->GetOffsetEnd(true);
    return QMRegionVideoSource::OpenSource(source, cut - transition.durationa, cut + transition.durationb);
  }
  const QMClip* projectClip = item.clip;
  // A track clip only points to the project clip it shows, and the file and its type are found
  // there. Effects and speed are still read from the track clip.
  if (item.clip->GetType() == kQMClipTrackClip)
    projectClip = snapshot.GetProjectClip(static_cast<const QMTrackClip*>(item.clip)->shownClip);
  if (projectClip == nullptr) return LVideoSource();
  LVideoSource source = OpenNative(process, item, *projectClip, snapshot, borders);
  if (source.Error()) {
    borders = Borders();
    QMPlaybackSourceClipFlags flags;
    // This render is what fills the cache, so it neither reads from it nor asks for another one to
    // be made.
    flags.useCache = false;
    flags.applySpeed = false;
    flags.reserved = false;
    flags.generateCache = false;
    flags.overlapped = !projectClip->IsClipStill();
    QMPlaybackSourceClip playback(*item.clip, snapshot, item.engine->sourceServices, &flags);
    source = playback.OpenSource(item.format);
  }
  // Positions now count from 0 at item.start, which the render loop relies on when it adds them to
  // the start.
  return QMRegionVideoSource::OpenSource(source, item.start, item.end);
}

}  // namespace

// Completed also covers a region that was cached already. A stopped clip keeps the part rendered
// so far, while a failed job or an unfinished transition leaves no file behind.
LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemPreview& item,
                       const QMProcessQueueDataRepository& repository) {
  QMBackgroundDecoderThreadsScoped fewThreads;
  auto snapshot = std::make_unique<QMProject>();
  repository.GetProject(*snapshot);
  if (item.engine == nullptr || !item.Init(snapshot.get())) return kLProcessFailed;
  // Empty or inverted ranges render nothing.
  if (item.end <= item.start) return kLProcessFailed;
  QMCacheManager& manager = item.engine->GetCacheManager();

  QMTrackVideoSourceDisablePreemptingScoped noPreempting;
  QMCacheID id;
  // Must follow Init, which brings clipState up to date with the snapshot.
  QMCacheManager::GetCacheID(item.clipState, kQMCacheTypeVideo, id);
  LFileLocker locker;
  QMGetPreviewFormat(item.format, LPF_B8G8R8A8);

  QMCacheFile file;
  LVideoSource source;
  Borders borders;
  std::unique_ptr<QMCacheVideoSink> sink;
  {
    LLockObjectScope hold(mtxProcess);
    QMCacheFile existing;
    // The regions are reported even with nothing to render, so the listener learns of a cache that
    // another job has made.
    if (manager.GetCacheFile(id, existing) || manager.IsPositionCached(id, item.start)) {
      PostRegions(process, manager, id, repository, item.isTransition);
      return kLProcessCompleted;
    }
    // An unwritable folder gives empty paths: nothing to write into.
    if (!manager.CreateCacheFile(id, file) || file.dataFilePath.IsEmpty() || file.indexFilePath.IsEmpty()) {
      QMCacheManager::DeleteCacheFile(file);
      return kLProcessFailed;
    }
    source = OpenRegionSource(process, item, *snapshot, borders);
    // Built only after the source is open, since opening may have changed the item's format and
    // the borders. Without a source there is no sink, and the test below relies on asking the
    // source first.
    if (!source.Error()) sink = std::make_unique<QMCacheVideoSink>(file, item.format, borders.horizontal, borders.vertical);
    if (source.Error() || sink->Error()) {
      // Never registered: nobody else would ever clear these files.
      sink.reset();
      source.Close();
      QMCacheManager::DeleteCacheFile(file);
      return kLProcessFailed;
    }
    item.length = item.end - item.start;
    // Registered as an empty region that grows: for 2000 to 8000 it starts as 2000 to 2000 with a
    // target of 6000.
    file.id.clipState.in = item.start;
    file.id.clipState.out = item.start;
    file.targetLength = item.length;
    manager.AddCacheFile(file);
    locker.LockFile(file.dataFilePath.GetString(), false);
    locker.LockFile(file.indexFilePath.GetString(), false);
  }

  LProcessResult result = kLProcessCompleted;
  int written = 0;
  uint32_t lastUpdate = LGetTickCountMSAccurate();
  LVideoFrame frame;
  bool haveFrame = false;
  for (;;) {
    if (process.IsToStop()) break;
    if (LGetTickCountMSAccurate() - lastUpdate >= 1000) {
      lastUpdate = LGetTickCountMSAccurate();
      // About once a second the region grows to the last frame's position, so the progress shows
      // while the job still runs. The manager comes first, as the report reads from it.
      manager.UpdateCacheFileDuration(id, item.start, item.start + written, item.length);
      PostRegions(process, manager, id, repository, item.isTransition);
    }
    if (source.IsEnd() || source.GetPosition() >= source.GetLength()) break;
    const int sourceLength = source.GetLength();
    QMProcessQueueSubInterface read(process, sourceLength > 0 ? double(written) / sourceLength : 0, 0);
    // A failed read only ends the loop without setting a result; the checks after it tell an
    // unreadable file from one that gave some frames.
    if (!source.ReadFrame(read, frame, 0xFFFFFFFFu) || process.IsToStop()) break;
    // A stand-in drawn for a transition whose renderer declined is not the transition.
    if (item.isTransition && (frame.flags & kLVideoFrameStandIn) != 0) {
      result = kLProcessFailed;
      break;
    }
    haveFrame = true;
    // This is where the frame begins, so the time it stays on show is not yet counted.
    written = frame.position;
    if (!sink->WriteFrame(frame)) {
      result = kLProcessFailed;
      break;
    }
  }
  // At 25 frames a second a region of 6000 has its last frame at 5960; writing it again at 6000
  // closes the gap. A source that broke off early is not at its end and is not stretched this way.
  if (result == kLProcessCompleted && haveFrame && source.IsEnd() && !process.IsToStop()) {
    // The last frame stands until the region's end.
    frame.position = item.end - item.start;
    if (sink->WriteFrame(frame))
      written = item.end - item.start;
    else
      result = kLProcessFailed;
  }
  // A stop outranks whatever the loop found, so an interrupted job isn't taken for a completed
  // one.
  if (process.IsToStop())
    result = kLProcessStopped;
  else if (!haveFrame)
    result = kLProcessFailed;  // a missing or undecodable file opens lazily and reads nothing
  if (result != kLProcessFailed && !sink->Finish()) result = kLProcessFailed;
  // The sink and the source let go of their files before any of them may be deleted below.
  sink.reset();
  source.Close();
  // The target shrinks to what was written: stopped at 2400 of 6000, the region is 2000 to 4400
  // and nothing more is expected of it.
  manager.UpdateCacheFileDuration(id, item.start, item.start + written, written);
  item.length = written;
  PostRegions(process, manager, id, repository, item.isTransition);

  // Part of a transition is of no use, so it must be complete to stay. The file leaves the manager
  // first, so nobody finds it there while it is unlocked and deleted, and a second report takes
  // back the region just announced.
  if (result == kLProcessFailed || (item.isTransition && result != kLProcessCompleted)) {
    manager.RemoveCacheFile(file);
    locker.UnlockAll();
    QMCacheManager::DeleteCacheFile(file);
    PostRegions(process, manager, id, repository, item.isTransition);
  }
  // Saved once the file's fate is settled, so the stored list does not name a file that was just
  // deleted.
  manager.SaveToFile();
  item.clip = nullptr;  // they lived in this job's snapshot
  item.transition = nullptr;
  return result;
}

/*
 * Renders one thumbnail per job and keeps the list of waiting jobs short. Process works on a
 * snapshot of the repository's project: Init finds the clip and builds its keys, a chain of
 * sources delivers a single frame, and QMGetNotifyData packs that frame with the clips showing it.
 * The snapshot has to outlive the chain because the clip may live in it. On failure nothing is
 * posted.
 */
#include "engine/thumb_frames_queue.h"

#include <cmath>
#include <memory>

#include "engine/background_decoder_threads.h"
#include "engine/checkerboard_source.h"
#include "engine/engine.h"
#include "engine/playback_source_clip.h"
#include "engine/track_video_source.h"
#include "llib/media/pixel_format_converter_video.h"
#include "llib/media/preview_format.h"
#include "llib/media/video_letterbox.h"
#include "llib/media/video_speed_change.h"
#include "llib/sys/product_preferences.h"
#include "llib/unix/process_interface_void.h"
#include "project/clip.h"
#include "project/project.h"

bool QMQueueItemThumbFrames::Init(const QMProject* project) {
  if (project == nullptr) return false;
  // The pointer is borrowed: the job's shared pointer keeps its own object alive, but a clip found
  // by its handle lives only as long as the project passed in.
  clip = ownClip ? ownClip.get() : project->GetClip(clipHandle);
  if (clip == nullptr) return false;
  // The same key the track views build for the clip's thumbnails.
  clip->GetState(cacheKey, *project, clip->GetIn(false), clip->GetOut(false), true, nullptr);
  // Copied before the speed and the checkerboard mark go into the key, because the search for
  // clips showing the frame compares plain states.
  matchState = cacheKey;
  cacheKey.SerialiseSpeedChangeSelf();
  if (mode != 2) cacheKey.text.Append("&checkerboard=1");
  return true;
}

QMQueueItemThumbFrames* QMThumbFramesQueue::GetNextProcessItem(const QMProject&) { return Items().GetFirst(); }

// Runs through the waiting items from the newest to the oldest, and passed counts those that stay.
// With 60 different items waiting, the first 50 stay and 10 go; the new item then makes 51.
bool QMThumbFramesQueue::MergeItem(const QMQueueItemThumbFrames& item) {
  int passed = 0;
  LList<QMQueueItemThumbFrames>& items = Items();
  for (auto it = items.begin(); it.IsValid();) {
    const bool same = it->clipHandle == item.clipHandle && it->ownClip == item.ownClip && it->mode == item.mode &&
                      it->position == item.position;
    if (same || passed >= kKeptBehind) {
      // Delete moves the iterator on to the next item, so the loop must not advance it again.
      items.Delete(it);
      continue;
    }
    ++passed;
    ++it;
  }
  return true;
}

QMQueueItemNotifyCustomDataThumbframes* QMGetNotifyData(QMQueueItemThumbFrames& job,
                                                        const QMProcessQueueDataRepository& repository,
                                                        LVideoFrame& frame) {
  auto* data = new QMQueueItemNotifyCustomDataThumbframes();
  QMProject snapshot(false);
  // The project is fetched again here, so clips that were added or removed during the rendering
  // are taken into account.
  repository.GetProject(snapshot);
  snapshot.GetVideoTrackClipsWithStateString(data->trackClips, job.matchState.text.GetString());
  snapshot.GetProjectClipsWithStateString(data->projectClips, job.matchState.text.GetString());
  // A copy's state names no clip of the project: the clip it was made of is the one shown.
  if (job.ownClip && job.clipHandle != 0 && !data->projectClips.DoesExist(job.clipHandle))
    data->projectClips.AddHandle(job.clipHandle);
  data->frame.Assign(frame);
  data->cacheKey = job.cacheKey.text.GetString();
  return data;
}

LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemThumbFrames& job,
                       const QMProcessQueueDataRepository& repository) {
  QMBackgroundDecoderThreadsScoped fewThreads;
  QMProject snapshot(false);
  repository.GetProject(snapshot);
  if (job.engine == nullptr || !job.Init(&snapshot)) return kLProcessFailed;
  // One frame is wanted: no clips opened ahead.
  QMTrackVideoSourceDisablePreemptingScoped noPreempting;
  LVideoFormat format;
  QMGetPreviewFormat(format, LPF_B8G8R8A8);
  // The whole media with the clip's own region processed, so that positions are the media's.
  QMPlaybackSourceClipFlags flags;
  flags.useCache = true;
  flags.wholeClipCache = true;
  flags.cloneClip = true;
  flags.applySpeed = false;
  flags.overlapped = true;
  flags.generateCache = false;
  QMPlaybackSourceClip playback(*job.clip, snapshot, job.engine->sourceServices, &flags);
  LVideoSource source = playback.OpenSource(format);
  if (source.Error()) return kLProcessFailed;
  if (job.mode != 2) source = QMCheckerboardSource::OpenSource(source);
  // BGR has no alpha, so the checkerboard has to be put under the picture before this conversion.
  source = LQMConvertPixelFormat::OpenSource(source, LPF_B8G8R8);
  // The clip was opened without its speed, which is applied here by size only: -2 and 2 both give
  // 2. Speeds of 0 and 1 need no step.
  const double speed = job.clip->GetEffectChain().speed;
  if (speed != 1 && speed != 0 && !source.Error())
    source = LVideoSpeedChange::OpenSource(source, std::fabs(speed), source.GetFormat());
  source = LQMLetterBox::OpenSource(source, QMGetThumbFrameWidth(), QMGetThumbFrameHeight(), true);
  if (source.Error() || !source.Seek(job.position)) return kLProcessFailed;
  LProcessInterfaceVoid never;
  LVideoFrame frame;
  if (!source.ReadFrame(never, frame, 0xFFFFFFFFu) || !frame.IsValid()) return kLProcessFailed;
  frame.MakeWritable();
  // The frame carries the position that was asked for, whichever one the source reported.
  frame.position = job.position;
  process.NotifyWithData(QMGetNotifyData(job, repository, frame));
  process.SetProgress(1);
  job.clip = nullptr;  // it lived in this job's snapshot
  return kLProcessCompleted;
}

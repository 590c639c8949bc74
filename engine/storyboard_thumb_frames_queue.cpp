/*
 * Turns a request for a clip's still into a picture and keeps the list of waiting requests short.
 * MergeItem prunes that list when a request comes in; Process runs one request against a snapshot
 * of the project, checks the clip's place, gives the job a black picture, then reads one frame
 * through a chain of sources and copies it in. A job that fails before the allocation has no
 * picture, one that fails after it has a black one.
 */
#include "engine/storyboard_thumb_frames_queue.h"

#include <algorithm>
#include <cstring>

#include "engine/background_decoder_threads.h"
#include "engine/checkerboard_source.h"
#include "engine/deadline_process.h"
#include "engine/engine.h"
#include "engine/playback_source_clip.h"
#include "engine/track_video_source.h"
#include "llib/graphics/image.h"
#include "llib/media/preview_format.h"
#include "llib/media/video_letterbox.h"
#include "project/project.h"
#include "project/sequence.h"

namespace {

void FillOpaqueBlack(LImageBuffer& image) {
  for (int y = 0; y < image.GetHeight(); ++y) {
    uint32_t* row = image.GetPictureRowAs<uint32_t>(y);
    std::fill(row, row + image.GetWidth(), 0xFF000000u);
  }
}

}  // namespace

bool QMStoryboardThumbFramesQueue::MergeItem(const QMQueueItemStoryboardThumbFrames& item) {
  // Counts the waiting requests left in place, starting at the head. With 11 waiting and no twin,
  // ten pass and the eleventh is deleted, so the new request makes eleven again.
  int passed = 0;
  LList<QMQueueItemStoryboardThumbFrames>& items = Items();
  for (auto it = items.begin(); it.IsValid();) {
    if (it->IsSameRequest(item) || passed >= kKeptBehind) {
      // The iterator is not advanced on this path; the loop relies on Delete to move it on.
      items.Delete(it);
      continue;
    }
    ++passed;
    ++it;
  }
  return true;
}

LProcessResult Process(QMProcessQueueInterface& process, QMQueueItemStoryboardThumbFrames& job,
                       const QMProcessQueueDataRepository& repository) {
  QMBackgroundDecoderThreadsScoped fewThreads;
  if (job.engine == nullptr || job.width < 1 || job.height < 1)
    return kLProcessFailed;
  QMProject snapshot(false);
  repository.GetProject(snapshot);
  const QMTrackClip* clip = snapshot.GetTrackClip(job.clipHandle);
  if (clip == nullptr)
    return kLProcessFailed;
  QMSequence* sequence = snapshot.GetSequenceForTrackClip(job.clipHandle);
  if (sequence == nullptr)
    return kLProcessFailed;
  const uint32_t track = sequence->GetTrackForClip(job.clipHandle);
  if (track == 0 || track != sequence->GetTrackAtIndex(0, kQMTrackVideo, false) ||
      snapshot.GetProjectClip(clip->shownClip) == nullptr)
    return kLProcessFailed;

  job.image.AllocateNewBuffer(LImageFormat(LPF_B8G8R8A8, job.width, job.height));
  if (!job.image.IsValid())
    return kLProcessFailed;
  FillOpaqueBlack(job.image);

  QMTrackVideoSourceDisablePreemptingScoped noPreempting;
  QMPlaybackSourceClipFlags flags;
  flags.overlapped = true;
  flags.generateCache = false;
  QMPlaybackSourceClip playback(*clip, snapshot, job.engine->sourceServices, &flags);
  LVideoFormat format;
  QMGetPreviewFormat(format, LPF_B8G8R8A8);
  LVideoSource source = playback.OpenSource(format);
  if (source.Error())
    return kLProcessFailed;
  source = QMCheckerboardSource::OpenSource(source);
  source = LQMLetterBox::OpenSource(source, job.width, job.height, true);
  if (source.Error() || !source.Seek(job.position))
    return kLProcessFailed;
  QMDeadlineProcess deadline(process, QMStoryboardThumbFramesQueue::kReadTimeoutMs);
  LVideoFrame frame;
  // A frame that arrives after the deadline is refused as well.
  if (!source.ReadFrame(deadline, frame, QMStoryboardThumbFramesQueue::kReadTimeoutMs) || !frame.IsValid() ||
      deadline.Passed())
    return kLProcessFailed;
  // The smaller size of the two keeps the copy inside both pictures; what it does not cover stays
  // black.
  const int w = std::min(job.width, int(frame.image.GetWidth()));
  const int h = std::min(job.height, int(frame.image.GetHeight()));
  if (LImage::Copy(frame.image, job.image, 0, 0, 0, 0, w, h) != kLProcessCompleted)
    return kLProcessFailed;
  return kLProcessCompleted;
}

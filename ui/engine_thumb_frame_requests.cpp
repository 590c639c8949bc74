/*
 * Turns each thumbnail request into a newly allocated queue job and passes the whole batch to the
 * engine in one call, leaving the caller's vector empty.
 */
#include "ui/engine_thumb_frame_requests.h"

#include "engine/engine.h"
#include "engine/thumb_frames_queue.h"

void QMEngineThumbFrameRequests::RequestThumbFrames(std::vector<QMThumbFrameRequest>& requests) {
  LList<QMQueueItemThumbFrames> jobs;
  for (const QMThumbFrameRequest& request : requests) {
    if (request.clip)
      jobs.AddBottom(new QMQueueItemThumbFrames(&engine_, request.clip, request.mode, request.position));
    else
      jobs.AddBottom(new QMQueueItemThumbFrames(&engine_, request.trackClip, request.mode, request.position));
  }
  requests.clear();
  engine_.StartGeneratingThumbFrames(jobs, project_);
}

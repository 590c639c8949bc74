// Where a track view or a preview's thumbnail strip sends the thumbnails that a paint found
// missing: one request per frame position, handed over together at the end of the paint. In the program the
// engine's timeline thumbnail queue renders them (QMEngineThumbFrameRequests).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class QMClip;

struct QMThumbFrameRequest {
  uint32_t trackClip = 0;
  int mode = 0;
  int position = 0;  // ms of the clip's source time
  // Set: the frame is of this clip object (a preview's copy of its clip over the whole
  // media) rather than of the project's clip of the handle; shared while it is rendered.
  std::shared_ptr<const QMClip> clip;
};

class QMThumbFrameRequests {
public:
  virtual ~QMThumbFrameRequests() = default;
  // Takes what it queues out of the list; what is left is dropped by the caller.
  virtual void RequestThumbFrames(std::vector<QMThumbFrameRequest>& requests) = 0;
};

// QMEngineThumbFrameRequests: the program's receiver of the thumbnails a track view or a
// preview's strip found missing: one job of the engine's timeline thumbnail queue per
// request (of the project's clip, or of the clip object the request carries), handed over
// with the project the views show.
#pragma once

#include "ui/thumb_frame_requests.h"

class QMEngine;
class QMProject;

class QMEngineThumbFrameRequests : public QMThumbFrameRequests {
public:
  QMEngineThumbFrameRequests(const QMProject& project, QMEngine& engine) : project_(project), engine_(engine) {}
  // Takes every request; without the engine's queue they are dropped.
  void RequestThumbFrames(std::vector<QMThumbFrameRequest>& requests) override;

private:
  const QMProject& project_;
  QMEngine& engine_;
};

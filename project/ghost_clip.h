// QMGhostClip: the outline of a clip being dragged, dropped or resized that the timeline
// views draw while the edit is under way; it may stand for a clip that does not exist yet.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"

enum QMGhostClipMode : int32_t {
  kQMGhostMoving = 0,  // moving, dropping or inserting
  kQMGhostResizingStart = 1,
  kQMGhostResizingEnd = 2,
};

struct QMGhostClip : LListable {
  explicit QMGhostClip(QMGhostClipMode ghostMode) : mode(ghostMode) {}

  uint32_t clip = 0;     // the dragged clip, 0 for one still to come
  int32_t existing = 0;  // 1 for an existing track clip
  int32_t start = 0;     // ms on the timeline
  int32_t duration = 0;
  QMGhostClipMode mode;
};

// A transition's line in a project file's transitions section: its own
// record (Marshal) followed by "&type=%i&htrack=%i", the type number and the
// handle of the track that holds it. Reading a line makes the transition,
// converting the settings of files from before version 8.
#pragma once

#include <cstdint>

#include "llib/effects/transition.h"
#include "llib/gen/owning_ptr.h"
#include "llib/gen/string_long.h"

// The project file version whose Zoom settings are on today's scale.
inline constexpr int kTransitionZoomSettingsVersion = 8;

struct QMTransitionRecord {
  // None when the line makes no transition: type 0, 36, a number outside
  // the catalogue or one of a newer program.
  LPtr<QMTransitionBase> transition;
  // The track to hand the transition to (with hclipa); a line whose track
  // the project does not have is to be skipped, newer type or not.
  uint32_t htrack = 0;
  int type = 0;
  // The type is one of a newer program (45 or more).
  bool newer = false;
};

// The line without its line end.
void QMTransitionWriteRecord(LStringLongTemplate<char>& line, const QMTransitionBase& transition, uint32_t htrack);
QMTransitionRecord QMTransitionReadRecord(const char* line, int fileVersion);

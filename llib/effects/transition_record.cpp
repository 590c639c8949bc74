/*
 * Turns a transition into one line of text and back. Writing lets the transition marshal itself,
 * then appends its type and track. Reading picks out those two fields first, because the type
 * decides which object to create, and that object then unmarshals the same line.
 */
#include "llib/effects/transition_record.h"

#include "llib/effects/effect_field_table.h"
#include "llib/effects/transition_catalogue.h"
#include "llib/effects/transition_settings.h"
#include "llib/effects/transition_types.h"

void QMTransitionWriteRecord(LStringLongTemplate<char>& line, const QMTransitionBase& transition, uint32_t htrack) {
  transition.Marshal(line);
  line.tsprintfappend("&type=%i&htrack=%i", transition.GetType(), int(htrack));
}

QMTransitionRecord QMTransitionReadRecord(const char* line, int fileVersion) {
  QMTransitionRecord record;
  LEffectFieldTable fields(line);
  // Set before the early returns, so even a line that makes no transition tells its track.
  record.htrack = uint32_t(fields.GetInt("htrack", 0));
  record.type = fields.GetInt("type", 0);
  if (record.type > kVideoTransitionLastType) {
    record.newer = true;
    return record;
  }
  record.transition = QMTransitionCreate(record.type);
  if (!record.transition) return record;
  record.transition->Unmarshal(line);
  if (record.type == QMTransitionZoom::kType && fileVersion < kTransitionZoomSettingsVersion) {
    char converted[260];
    LVideoTransitionConvertOldZoomSettings(record.transition->GetCustomData(), converted);
    record.transition->SetCustomData(converted);
  }
  return record;
}

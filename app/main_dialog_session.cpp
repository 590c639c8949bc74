/*
 * Answers a session save request by autosaving a dirty project and returning the flush's result.
 */
#include "app/main_dialog.h"

bool MainDialog::EvSessionSaveRequest() {
  if (!IsDirty())
    return true;
  AutoSave();
  return FlushAutoSave();
}

/*
 * Looks a control up by its id and sets its tip, doing nothing when the lookup fails.
 */
#include "ui/settings_page.h"

void QMSetControlTip(LWindow& window, int id, const char* text) {
  if (ControlRef control = window.FindControlHandle(id))
    control->SetHelpTag(text);
}

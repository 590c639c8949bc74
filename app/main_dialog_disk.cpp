#include "app/main_dialog.h"
#include "llib/gui/disk_event_listener.h"

// Every volume counts, not only discs: a camera's card brings clips to add, and an
// unplugged drive takes clips away.
void MainDialog::HandleDiskEvents() {
  LDiskEventListener::HandleDiskLoad(*this, kDiskMountedCommand, false);
  LDiskEventListener::HandleDiskEject(*this, kDiskEjectedCommand, false);
}

/*
 * Refills the list from empty; devices without a name are skipped, and the selection comes last
 * because it needs the items.
 */
#include "llib/gui/sound_play_device_init.h"

#include "llib/gui/window.h"

void LSoundPlayDeviceInit(LWindow& window, int id, LSoundPlayDevice device) {
  window.PDLInit(id);
  window.PDLClear(id);
  window.PDLAddString(id, kLSoundPlayDefaultDeviceName);
  for (const LSoundPlayDeviceListItem& item : LSoundPlayDeviceList())
    if (item.HasName()) window.PDLAddString(id, item.GetName());
  window.PDLSetCurSel(id, device.listIndex);
}

/*
 * Copies a report of the system's devices into a list and answers queries by position. Positions
 * are not stored: the lookups walk the list in the report's order and count only items with a
 * name. These walks must skip and count alike, or a position from one would point to another
 * device in the next.
 */
#include "llib/media/sound_play_device_list.h"

#include "llib/gen/text_functions.h"
#include "llib/gen/utf8_text.h"

LSoundPlayDeviceListItem::LSoundPlayDeviceListItem(unsigned long deviceId, const char* deviceName)
    : id(uint32_t(deviceId)) {
  utf8strlcpy(name, deviceName != nullptr ? deviceName : "", sizeof name);
}

LSoundPlayDeviceList::LSoundPlayDeviceList() { Fill(platform::audio::ListPlaybackDevices()); }

LSoundPlayDeviceList::LSoundPlayDeviceList(const platform::audio::PlaybackDevices& system) {
  Fill(system);
}

void LSoundPlayDeviceList::Fill(const platform::audio::PlaybackDevices& system) {
  for (const platform::audio::PlaybackDevice& device : system.devices)
    AddBottom(new LSoundPlayDeviceListItem(device.id, device.name.c_str()));
  defaultId = system.defaultId;
  utf8strlcpy(systemError, system.error.c_str(), sizeof systemError);
}

const LSoundPlayDeviceListItem* LSoundPlayDeviceList::GetNamedDevice(int index) const {
  if (index < 1) return nullptr;
  int position = 0;
  // An item without a name stops at the first condition and leaves the count alone: with the names
  // A, empty, B, index 2 gives B.
  for (const LSoundPlayDeviceListItem& item : *this)
    if (item.HasName() && ++position == index) return &item;
  return nullptr;
}

// Unnamed devices count here but have no position, so a loop up to this count can meet empty names
// at its end.
int LSoundPlayDeviceList::GetListDeviceCount() const { return int(GetCount()) + 1; }

int LSoundPlayDeviceList::GetDeviceIndexById(uint32_t id) const {
  int position = 0;
  for (const LSoundPlayDeviceListItem& item : *this) {
    if (!item.HasName()) continue;
    ++position;
    if (item.GetId() == id) return position;
  }
  return 0;
}

int LSoundPlayDeviceList::GetListDeviceIndex(const char* name) const {
  // The default entry is matched with its exact case, before the walk, so it wins over a device of
  // the same name.
  if (name == nullptr || tstrcmp(name, kLSoundPlayDefaultDeviceName) == 0) return 0;
  int position = 0;
  for (const LSoundPlayDeviceListItem& item : *this) {
    if (!item.HasName()) continue;
    ++position;
    if (tstricmp(item.GetName(), name) == 0) return position;
  }
  return 0;
}

void LSoundPlayDeviceList::GetListDeviceName(int index, char* buffer) const {
  buffer[0] = 0;
  if (index == 0) {
    utf8strlcpy(buffer, kLSoundPlayDefaultDeviceName, 260);
  } else if (const LSoundPlayDeviceListItem* item = GetNamedDevice(index)) {
    utf8strlcpy(buffer, item->GetName(), 260);
  }
}

uint32_t LSoundPlayDeviceList::GetListDeviceIDAtIndex(int index) const {
  // The default's own id is given only when a named device has it; a default that is unnamed or
  // absent from the list gives the general id.
  if (index == 0) return GetDefaultDeviceIndex() != 0 ? defaultId : kLSoundPlaySystemDefaultId;
  const LSoundPlayDeviceListItem* item = GetNamedDevice(index);
  return item != nullptr ? item->GetId() : kLSoundPlayNoDeviceId;
}

// The playback devices a preview can play on, listed afresh on every query in the order
// the sound system reports them. Positions count from 1 over the devices that have a name;
// position 0 is the entry "Default Playback Device", whatever the system's default is now.
#pragma once

#include <cstdint>

#include "llib/gen/owning_list.h"
#include "platform/audio/sound_devices.h"

inline constexpr const char* kLSoundPlayDefaultDeviceName = "Default Playback Device";
// The id that stands for the system's default output, whichever device that is.
inline constexpr uint32_t kLSoundPlaySystemDefaultId = 0;
inline constexpr uint32_t kLSoundPlayNoDeviceId = 0xFFFFFFFF;

class LSoundPlayDeviceListItem : public LListable {
public:
  // The name is cut at 259 bytes.
  LSoundPlayDeviceListItem(unsigned long id, const char* name);

  uint32_t GetId() const { return id; }
  const char* GetName() const { return name; }
  bool HasName() const { return name[0] != 0; }

private:
  uint32_t id;
  char name[260];
};

class LSoundPlayDeviceList : public LList<LSoundPlayDeviceListItem> {
public:
  // The devices of the system now; empty when the sound system does not start.
  LSoundPlayDeviceList();
  // The devices as a sound system reported them.
  explicit LSoundPlayDeviceList(const platform::audio::PlaybackDevices& system);

  // The listed devices, named or not, plus the default entry.
  int GetListDeviceCount() const;
  // The position of the named device with that id; 0 when none has it.
  int GetDeviceIndexById(uint32_t id) const;
  // 0 for "Default Playback Device"; otherwise the position of the first named device whose
  // name equals the text ignoring letter case; 0 when none does.
  int GetListDeviceIndex(const char* name) const;
  // "Default Playback Device" at 0, a device's name, empty past the list; 260 bytes.
  void GetListDeviceName(int index, char* buffer) const;
  // At 0 the system default's id (kLSoundPlaySystemDefaultId when it is not listed), a
  // device's id, kLSoundPlayNoDeviceId past the list.
  uint32_t GetListDeviceIDAtIndex(int index) const;
  // The position of the system's default device; 0 when it cannot be told.
  int GetDefaultDeviceIndex() const { return GetDeviceIndexById(defaultId); }
  // Why the sound system did not start; empty when it did.
  const char* GetSystemError() const { return systemError; }

private:
  void Fill(const platform::audio::PlaybackDevices& system);
  const LSoundPlayDeviceListItem* GetNamedDevice(int index) const;

  uint32_t defaultId = 0;
  char systemError[260] = {};
};

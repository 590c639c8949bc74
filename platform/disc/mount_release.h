// A disc the desktop mounted must be let go before the drive can be opened exclusively:
// its mounts are found in the kernel's mount table and released through udisks2, the
// desktop's own disk service, which unmounts for the user without a password where a
// plain unmount would need the administrator.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/mount_watch.h"

namespace platform::disc {

// The table's mounts of the device ("/dev/sr0") or of a link to it.
std::vector<platform::ui::MountEntry> MountsOfDevice(const std::string& tableText, const std::string& device);

class MountReleaser {
public:
  virtual ~MountReleaser() = default;
  virtual bool Unmount(const platform::ui::MountEntry& entry) = 0;
};

// udisks2 over the system bus; its Unmount fails where there is no bus or no service.
std::unique_ptr<MountReleaser> MakeUdisksReleaser();

// Releases every mount of the device and reads the table again: true when none is left.
bool ReleaseDriveMounts(const std::string& device, MountReleaser& releaser,
                        const std::function<std::string()>& readTable);

// The text of /proc/self/mounts; empty when it cannot be read.
std::string ReadMountTable();

}  // namespace platform::disc

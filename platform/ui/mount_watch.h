// The volumes the system mounts and unmounts, as the kernel's mount table tells them: the
// table (/proc/self/mounts) wakes its readers when it changes, so the main loop watches it
// and reports what came and went since the last reading. The first reading reports every
// mount already there, marked as such. Each block device is described from sysfs: whether
// it can be taken out (a removable device, or one on a USB or memory-card bus) and whether
// it is an optical disc. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {

struct MountEntry {
  std::string device;      // "/dev/sdb1"; anything else for mounts without a device
  std::string mountPoint;  // the escapes of the table undone
  std::string fileSystem;  // "vfat", "iso9660", ...
  bool operator==(const MountEntry& other) const {
    return device == other.device && mountPoint == other.mountPoint && fileSystem == other.fileSystem;
  }
};

struct BlockDeviceInfo {
  bool ejectable = false;
  bool optical = false;
};

// The lines of a mount table; lines without a device, a mount point and a type are skipped.
std::vector<MountEntry> ParseMountTable(const std::string& text);
// What is in after but not in before, and what was in before but is gone, in table order.
void DiffMounts(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after,
                std::vector<MountEntry>& appeared, std::vector<MountEntry>& gone);
// The device's name under /dev ("sdb1"), empty for anything that is not a device there.
std::string BlockDeviceName(const std::string& device);
// From sysfsRoot ("/sys" but in tests): the partition's own entry and its whole disk's.
BlockDeviceInfo DescribeBlockDevice(const std::string& name, const std::string& sysfsRoot = "/sys");

class MountWatch {
public:
  // preexisting is true for the mounts of the first reading.
  using Report = std::function<void(const MountEntry& entry, bool appeared, bool preexisting)>;

  // The table at path is read at once (reporting what is there) and again at each change.
  explicit MountWatch(Report report, const std::string& path = "/proc/self/mounts");
  ~MountWatch();
  MountWatch(const MountWatch&) = delete;
  MountWatch& operator=(const MountWatch&) = delete;

  // False when the table could not be opened: nothing is reported then.
  bool IsWatching() const;
  // Reads the table again and reports the changes; the watch calls it itself.
  void Reread();

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform::ui

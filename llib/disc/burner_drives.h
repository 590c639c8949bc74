// Where the burn layer finds its drives: the system's (/dev/sr*, the mount table, udisks2),
// or drives simulated in memory put in their place for a while (tests, the benchmark).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/disc/mount_release.h"
#include "platform/disc/scsi_transport.h"
#include "platform/disc/sg_io_transport.h"

class LBurnerDrives {
public:
  virtual ~LBurnerDrives() = default;
  // Drive numbers 0..7 present, in order.
  virtual std::vector<int> List() = 0;
  // "/dev/sr0"; empty for a number that names no device.
  virtual std::string DevicePath(int number) = 0;
  // The drive's transport, or null with the errno (EACCES, EBUSY...).
  virtual std::unique_ptr<platform::disc::ScsiTransport> Open(int number, platform::disc::DriveOpenMode mode,
                                                              int& error) = 0;
  virtual std::string MountTable() = 0;
  virtual platform::disc::MountReleaser& Releaser() = 0;
};

// The system's drives under devRoot.
std::unique_ptr<LBurnerDrives> LMakeSystemBurnerDrives(const std::string& devRoot = "/dev");

// The drives in use: the system's unless replaced.
LBurnerDrives& LBurnerDrivesCurrent();

// Puts other drives in place of the system's until destroyed.
class LBurnerDrivesOverride {
public:
  explicit LBurnerDrivesOverride(LBurnerDrives& drives);
  ~LBurnerDrivesOverride();
  LBurnerDrivesOverride(const LBurnerDrivesOverride&) = delete;
  LBurnerDrivesOverride& operator=(const LBurnerDrivesOverride&) = delete;

private:
  LBurnerDrives* previous_;
};

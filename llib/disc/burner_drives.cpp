/*
 * Gives the burn layer one place to ask for drives, answered by the platform's devices or by a
 * replacement set for a while. A global pointer holds the replacement; while it is null, lookups
 * fall back to a system object built on first use.
 */
#include "llib/disc/burner_drives.h"

#include <atomic>

#include "platform/disc/drive_devices.h"

namespace {

class SystemDrives : public LBurnerDrives {
public:
  explicit SystemDrives(std::string devRoot) : devRoot_(std::move(devRoot)), releaser_(platform::disc::MakeUdisksReleaser()) {}
  std::vector<int> List() override { return platform::disc::ListDriveNumbers(devRoot_); }
  std::string DevicePath(int number) override { return platform::disc::DrivePath(number, devRoot_); }
  std::unique_ptr<platform::disc::ScsiTransport> Open(int number, platform::disc::DriveOpenMode mode,
                                                      int& error) override {
    std::string path = DevicePath(number);
    // A number without a device is reported as ENOENT here, and no open is tried.
    if (path.empty()) {
      error = ENOENT;
      return nullptr;
    }
    return platform::disc::OpenSgIoTransport(path, mode, error);
  }
  std::string MountTable() override { return platform::disc::ReadMountTable(); }
  platform::disc::MountReleaser& Releaser() override { return *releaser_; }

private:
  std::string devRoot_;
  std::unique_ptr<platform::disc::MountReleaser> releaser_;
};

// Not owned: the replacement must outlive its override and every reference handed out meanwhile.
// The atomic guards only the pointer, not the object's lifetime.
std::atomic<LBurnerDrives*> gOverride{nullptr};

}  // namespace

std::unique_ptr<LBurnerDrives> LMakeSystemBurnerDrives(const std::string& devRoot) {
  return std::make_unique<SystemDrives>(devRoot);
}

LBurnerDrives& LBurnerDrivesCurrent() {
  if (LBurnerDrives* drives = gOverride.load()) return *drives;
  // Built once and deliberately never deleted, so the reference stays valid even while other
  // statics are destroyed at exit.
  static LBurnerDrives& system = *LMakeSystemBurnerDrives().release();
  return system;
}

// Remembering the previous pointer lets overrides nest: A then B gives B, and ending B brings A
// back. They must end in reverse order, or an ended one's drives would be restored.
LBurnerDrivesOverride::LBurnerDrivesOverride(LBurnerDrives& drives) : previous_(gOverride.exchange(&drives)) {}

LBurnerDrivesOverride::~LBurnerDrivesOverride() { gOverride.store(previous_); }

// Drives simulated in memory in the place of the system's: each a SimulatedDrive under a
// number, with a mount table of their own whose lines a release takes away.
#pragma once

#include <map>
#include <mutex>

#include "llib/disc/burner_drives.h"
#include "platform/disc/simulated_drive.h"

class LSimulatedBurnerDrives : public LBurnerDrives, private platform::disc::MountReleaser {
public:
  // The drive must outlive this.
  void Add(int number, platform::disc::SimulatedDrive& drive) { drives_[number] = &drive; }
  // Opening the drive answers this errno (EACCES, EBUSY) instead of a transport; 0 clears it.
  void SetOpenError(int number, int error, bool exclusiveOnly = false);
  // Lines of a mount table ("/dev/sr0 /media/u/DISC iso9660 ro 0 0\n").
  void SetMountTable(std::string text);
  // Releases refuse: the mount stays.
  void SetReleaseRefused(bool refused) { refused_ = refused; }
  int ReleaseCount() const { return releases_; }

  std::vector<int> List() override;
  std::string DevicePath(int number) override;
  std::unique_ptr<platform::disc::ScsiTransport> Open(int number, platform::disc::DriveOpenMode mode,
                                                      int& error) override;
  std::string MountTable() override;
  platform::disc::MountReleaser& Releaser() override { return *this; }
  // The modes the drives were opened in, in order.
  std::vector<platform::disc::DriveOpenMode> Opens() const;

private:
  bool Unmount(const platform::ui::MountEntry& entry) override;

  struct OpenError {
    int error = 0;
    bool exclusiveOnly = false;
  };
  mutable std::mutex mutex_;
  std::map<int, platform::disc::SimulatedDrive*> drives_;
  std::map<int, OpenError> openErrors_;
  std::string mountTable_;
  bool refused_ = false;
  int releases_ = 0;
  std::vector<platform::disc::DriveOpenMode> opens_;
};

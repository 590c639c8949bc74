// The burner search: the optical drives the system lists (at most 8), each with what it
// can write, its names and the disc in it. The disk listener is kept quiet while the
// drives are opened, since opening a drive may make the system announce its disc again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "llib/gen/process_interface.h"

namespace platform::ui {
class Window;
}

inline constexpr int kLMaxBurners = 8;

struct LBurnerRecord {
  int driveNumber = 0;  // 0..7: /dev/srN
  bool canWriteCD = false;
  bool canWriteCDSAO = false;
  bool canWriteDVD = false;
  bool canWriteDVDPlusR = false;
  bool canWriteDVDRAM = false;
  bool canWriteBD = false;
  bool canWriteHDDVD = false;
  char vendorName[9] = {};
  char productName[41] = {};
  int maxWriteSpeed = 0;  // kB/s; 0 when the drive does not say
  int mediaType = 19;     // 19: no usable disc
  bool mediaBlank = false;
  bool mediaErasable = false;
  uint64_t mediaSectors = 0;  // of 2048 bytes
};

class ProcessFindBurners {
public:
  int GetCount() const { return static_cast<int>(burners_.size()); }
  const LBurnerRecord& GetBurner(int index) const { return burners_[index]; }
  // The drive of the number, or null.
  const LBurnerRecord* FindDrive(int driveNumber) const;
  // A drive the user may not open ("/dev/sr0"), or empty.
  const std::string& GetDeniedDevice() const { return deniedDevice_; }

  std::vector<LBurnerRecord> burners_;
  std::string deniedDevice_;
};

// 0 with at least one drive listed; 2 when the system lists none (the list empty, no
// error) or none could be opened (the error says why).
LProcessResult Process(LProcessInterface& process, ProcessFindBurners& list);

// The burner search under the modal progress dialog "Locating Burners".
LProcessResult LFindBurnersWithDialog(platform::ui::Window* parent, ProcessFindBurners& list);

// The drive's display name ("/dev/sr0") into out (260 bytes); false and empty for a number
// that names no device (outside 0..7, or 255 for an image file).
bool LMapDriveNumberToString(int driveNumber, char* out);

// The error of a drive that could not be opened: the permission text for EACCES and EPERM.
std::string LDriveOpenErrorText(const std::string& device, int error);

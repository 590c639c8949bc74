/*
 * Finds the optical drives and records what each can write, its names and its disc, asking
 * whichever LBurnerDrives is current, so a test can put simulated drives in place of the system's.
 * Process empties the list, then opens, describes and records one drive after another until the
 * numbers or the eight places run out. It keeps the text of the first open error and passes it on
 * only when no drive was listed, so one locked drive does not spoil a search that found another. A
 * QuietDiskEvents on the stack keeps the disk listener off for the whole search.
 */
#include "llib/disc/burner_list.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "llib/disc/burner_drives.h"
#include "llib/gui/disk_event_listener.h"
#include "llib/gui/process_dialog.h"
#include "llib/unix/debug_xi_string.h"
#include "platform/disc/mmc_drive.h"

namespace pd = platform::disc;

namespace {

// The listener hears nothing while it lives, whichever way the search ends.
struct QuietDiskEvents {
  QuietDiskEvents() { LDiskEventListener::bDiskEventEnabled = false; }
  ~QuietDiskEvents() {
    LDiskEventListener::bDiskEventEnabled = true;
    LDebugThreadStatusClear();
  }
};

// Cuts the text to size - 1 characters and ends it with a null: vendorName has 9 bytes, so 8
// characters are kept.
void Copy(char* out, size_t size, const std::string& text) { std::snprintf(out, size, "%s", text.c_str()); }

}  // namespace

// The pointer leads into burners_, so it holds only until the list is searched again or changed.
const LBurnerRecord* ProcessFindBurners::FindDrive(int driveNumber) const {
  for (const LBurnerRecord& record : burners_)
    if (record.driveNumber == driveNumber) return &record;
  return nullptr;
}

std::string LDriveOpenErrorText(const std::string& device, int error) {
  char text[512];
  if (error == EACCES || error == EPERM) {
    std::snprintf(text, sizeof text,
                  "Cannot open the disc drive %s: permission denied. Your user needs to be in the group that owns it.",
                  device.c_str());
  } else if (error == EBUSY) {
    std::snprintf(text, sizeof text, "The disc drive %s is in use by another program.", device.c_str());
  } else {
    std::snprintf(text, sizeof text, "Cannot open the disc drive %s: %s.", device.c_str(), std::strerror(error));
  }
  return text;
}

LProcessResult Process(LProcessInterface& process, ProcessFindBurners& list) {
  // Declared first, so it is destroyed last: the drives opened below are closed before the
  // listener hears again.
  QuietDiskEvents quiet;
  list.burners_.clear();
  list.deniedDevice_.clear();
  process.SetStatus("Scanning Available Drives", 0);
  process.SetStatus("Please Wait...", 1);
  process.SetProgressIndeterminateOn();
  LBurnerDrives& drives = LBurnerDrivesCurrent();
  std::vector<int> numbers = drives.List();
  if (numbers.empty()) return kLProcessFailed;
  std::string firstError;
  for (int number : numbers) {
    // Counts the drives listed, not those tried: a drive that cannot be opened takes none of the
    // eight places.
    if (list.GetCount() >= kLMaxBurners) break;
    // A stop leaves the drives found so far in the list.
    if (process.IsToStop()) return kLProcessStopped;
    int error = 0;
    std::string device = drives.DevicePath(number);
    LDebugThreadStatusSet(("Opening the disc drive " + device).c_str());
    std::unique_ptr<pd::ScsiTransport> transport = drives.Open(number, pd::DriveOpenMode::kProbe, error);
    if (!transport) {
      if ((error == EACCES || error == EPERM) && list.deniedDevice_.empty()) list.deniedDevice_ = device;
      if (firstError.empty()) firstError = LDriveOpenErrorText(device, error);
      continue;
    }
    // Declared after transport, so it is destroyed before the transport it works on.
    pd::MmcDrive drive(*transport, [](const char* command) { LDebugThreadStatusSet(command); });
    pd::DriveDescription description;
    if (!drive.Describe(description)) continue;
    LBurnerRecord record;
    record.driveNumber = number;
    record.canWriteCD = description.writes.cd;
    record.canWriteCDSAO = description.writes.cdSAO;
    record.canWriteDVD = description.writes.dvd;
    record.canWriteDVDPlusR = description.writes.dvdPlusR;
    record.canWriteDVDRAM = description.writes.dvdRAM;
    record.canWriteBD = description.writes.bd;
    record.canWriteHDDVD = description.writes.hdDVD;
    Copy(record.vendorName, sizeof record.vendorName, description.vendor);
    Copy(record.productName, sizeof record.productName, description.product);
    record.maxWriteSpeed = description.maxWriteSpeed;
    record.mediaType = description.media;
    record.mediaBlank = description.blank;
    record.mediaErasable = description.erasable;
    record.mediaSectors = description.capacitySectors;
    list.burners_.push_back(record);
  }
  if (list.burners_.empty()) {
    if (!firstError.empty()) process.SetError(firstError.c_str());
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}

LProcessResult LFindBurnersWithDialog(platform::ui::Window* parent, ProcessFindBurners& list) {
  return ProcessRunAsDialog(parent, "Locating Burners", list);
}

bool LMapDriveNumberToString(int driveNumber, char* out) {
  std::string device = (driveNumber >= 0 && driveNumber < kLMaxBurners) ? LBurnerDrivesCurrent().DevicePath(driveNumber)
                                                                         : std::string();
  std::snprintf(out, 260, "%s", device.c_str());
  return !device.empty();
}

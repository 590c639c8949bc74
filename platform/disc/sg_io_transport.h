// The kernel's SCSI generic interface to an optical drive (/dev/sr*): opened without
// blocking on the tray, read-only for a look at the drive, or for writing and exclusive
// so that no other program (nor a mount) shares the drive while a disc is burned.
#pragma once

#include <memory>
#include <string>

#include "platform/disc/scsi_transport.h"

namespace platform::disc {

enum class DriveOpenMode { kProbe, kExclusiveWrite };

// The transport, or null with the reason's errno in error (EACCES, EBUSY, ENOENT...).
std::unique_ptr<ScsiTransport> OpenSgIoTransport(const std::string& device, DriveOpenMode mode, int& error);

}  // namespace platform::disc

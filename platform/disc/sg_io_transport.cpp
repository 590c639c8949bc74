/*
 * Sends command blocks to a drive node through the kernel's SG_IO ioctl, blocking until each one
 * ends. Opening checks that the node speaks the generic interface before a transport is made; from
 * then on the transport owns the descriptor and closes it when destroyed. The kernel's host,
 * driver and device statuses are folded into one ScsiResult, with ParseSense supplying the key and
 * codes.
 */
#include "platform/disc/sg_io_transport.h"

#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::disc {

namespace {

class SgIoTransport : public ScsiTransport {
public:
  explicit SgIoTransport(int fd) : fd_(fd) {}
  ~SgIoTransport() override { close(fd_); }

  ScsiResult Execute(const ScsiCommand& command) override {
    ScsiResult result;
    uint8_t sense[64] = {};
    sg_io_hdr_t io = {};
    io.interface_id = 'S';
    io.cmdp = const_cast<uint8_t*>(command.cdb);
    io.cmd_len = command.cdbLength;
    io.dxferp = command.data;
    io.dxfer_len = static_cast<unsigned>(command.length);
    io.dxfer_direction = command.direction == DataDirection::kFromDevice ? SG_DXFER_FROM_DEV
                         : command.direction == DataDirection::kToDevice ? SG_DXFER_TO_DEV
                                                                         : SG_DXFER_NONE;
    io.sbp = sense;
    io.mx_sb_len = sizeof sense;
    io.timeout = command.timeoutMs;
    int rc;
    do {
      rc = ioctl(fd_, SG_IO, &io);
    } while (rc < 0 && errno == EINTR);
    // Driver status 0x08 only says that sense data is present, so it is masked off. A failed
    // ioctl, a host error or another driver bit leaves the default kTransportFailed.
    if (rc < 0 || io.host_status != 0 || (io.driver_status & ~0x08) != 0) return result;
    // resid is the part of the request that did not move: 2048 asked with resid 48 gives 2000.
    int moved = static_cast<int>(command.length) - io.resid;
    result.transferred = moved > 0 ? static_cast<size_t>(moved) : 0;
    if (io.status == 0 && (io.info & SG_INFO_OK_MASK) == SG_INFO_OK) {
      result.status = ScsiStatus::kGood;
    } else if (io.sb_len_wr > 0 && ParseSense(sense, io.sb_len_wr, result)) {
      result.status = ScsiStatus::kCheckCondition;
    }
    return result;
  }

private:
  int fd_;
};

}  // namespace

std::unique_ptr<ScsiTransport> OpenSgIoTransport(const std::string& device, DriveOpenMode mode, int& error) {
  int flags = O_NONBLOCK | O_CLOEXEC | (mode == DriveOpenMode::kExclusiveWrite ? O_RDWR | O_EXCL : O_RDONLY);
  int fd = open(device.c_str(), flags);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  int version = 0;
  // The sg_io_hdr_t interface begins with driver version 3, reported as 30000.
  if (ioctl(fd, SG_GET_VERSION_NUM, &version) < 0 || version < 30000) {
    error = ENOTTY;
    close(fd);
    return nullptr;
  }
  error = 0;
  return std::make_unique<SgIoTransport>(fd);
}

bool ParseSense(const uint8_t* sense, size_t length, ScsiResult& into) {
  if (length < 1) return false;
  // The top bit is a separate validity flag, so 0xF0 counts as 0x70.
  uint8_t code = sense[0] & 0x7F;
  if ((code == 0x70 || code == 0x71) && length >= 14) {
    into.senseKey = sense[2] & 0x0F;
    into.asc = sense[12];
    into.ascq = sense[13];
    return true;
  }
  if ((code == 0x72 || code == 0x73) && length >= 4) {
    into.senseKey = sense[1] & 0x0F;
    into.asc = sense[2];
    into.ascq = sense[3];
    return true;
  }
  return false;
}

}  // namespace platform::disc

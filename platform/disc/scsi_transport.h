// One SCSI command at a time to a drive: the command block, the data going either way and
// what came back (the status and, on a check condition, the sense). The kernel's SCSI
// generic interface is one transport; a drive simulated in memory is another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::disc {

enum class DataDirection { kNone, kFromDevice, kToDevice };

struct ScsiCommand {
  uint8_t cdb[16] = {};
  uint8_t cdbLength = 0;
  DataDirection direction = DataDirection::kNone;
  void* data = nullptr;
  size_t length = 0;
  unsigned timeoutMs = 30000;
};

enum class ScsiStatus {
  kGood,
  kCheckCondition,  // the sense tells why
  kTransportFailed, // the command never reached the drive, or the drive never answered
};

struct ScsiResult {
  ScsiStatus status = ScsiStatus::kTransportFailed;
  uint8_t senseKey = 0;
  uint8_t asc = 0;
  uint8_t ascq = 0;
  size_t transferred = 0;  // bytes of data that actually moved
  bool Good() const { return status == ScsiStatus::kGood; }
  bool Sense(uint8_t key, uint8_t code) const {
    return status == ScsiStatus::kCheckCondition && senseKey == key && asc == code;
  }
};

class ScsiTransport {
public:
  virtual ~ScsiTransport() = default;
  virtual ScsiResult Execute(const ScsiCommand& command) = 0;
};

// The key, code and qualifier of fixed (0x70, 0x71) or descriptor (0x72, 0x73) sense data;
// false for anything else or data too short to hold them.
bool ParseSense(const uint8_t* sense, size_t length, ScsiResult& into);

}  // namespace platform::disc

// A disc written in one track from its first sector: the sectors go in WRITE (10) commands
// of at most 32 sectors, then the drive's cache is flushed and, on media written in
// sequence, the track and the session are closed. The same stream read back with READ
// (10) verifies it. A drive still busy with earlier data is asked again shortly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/disc/mmc_drive.h"

namespace platform::disc {

inline constexpr uint16_t kSectorsPerCommand = 32;

// The command again while the drive says it is becoming ready or writing (NOT READY,
// 04/07 or 04/08), for up to about 30 seconds.
ScsiResult RetryWhileBusy(const std::function<ScsiResult()>& command);

class TrackWriter {
public:
  explicit TrackWriter(MmcDrive& drive) : drive_(drive) {}
  // count sectors of 2048 bytes after those written before.
  ScsiResult Write(const void* data, size_t count);
  // SYNCHRONIZE CACHE, then CLOSE TRACK and CLOSE SESSION when closeTrack.
  ScsiResult Finish(bool closeTrack);
  uint32_t SectorsWritten() const { return lba_; }

private:
  MmcDrive& drive_;
  uint32_t lba_ = 0;
};

class TrackVerifier {
public:
  explicit TrackVerifier(MmcDrive& drive) : drive_(drive), buffer_(size_t(kSectorsPerCommand) * 2048) {}
  // Good when the next count sectors on the disc equal data; differs tells a mismatch
  // from a read that failed.
  ScsiResult Compare(const void* data, size_t count, bool& differs);

private:
  MmcDrive& drive_;
  std::vector<uint8_t> buffer_;
  uint32_t lba_ = 0;
};

}  // namespace platform::disc

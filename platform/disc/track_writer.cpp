/*
 * Streams sectors to or from a drive in bounded commands, each repeated while the drive reports
 * that it is busy. The writer and the verifier each keep their own next address, starting at 0, so
 * successive calls continue where the last one stopped. Finish comes after the last Write.
 */
#include "platform/disc/track_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace platform::disc {

ScsiResult RetryWhileBusy(const std::function<ScsiResult()>& command) {
  ScsiResult r;
  // 6000 attempts 5 ms apart make the 30 seconds; if the drive is still busy then, its last busy
  // result is returned.
  for (int attempt = 0; attempt < 6000; ++attempt) {
    r = command();
    bool busy = r.status == ScsiStatus::kCheckCondition && r.senseKey == 0x02 && r.asc == 0x04 &&
                (r.ascq == 0x07 || r.ascq == 0x08);
    if (!busy) break;
    usleep(5000);
  }
  return r;
}

ScsiResult TrackWriter::Write(const void* data, size_t count) {
  auto* bytes = static_cast<const uint8_t*>(data);
  ScsiResult r;
  r.status = ScsiStatus::kGood;
  while (count > 0) {
    uint16_t now = static_cast<uint16_t>(std::min<size_t>(count, kSectorsPerCommand));
    r = RetryWhileBusy([&] { return drive_.Write10(lba_, bytes, now); });
    if (!r.Good()) return r;
    // Advances only after success, so on failure SectorsWritten counts just the sectors of
    // completed commands.
    lba_ += now;
    bytes += size_t(now) * 2048;
    count -= now;
  }
  return r;
}

ScsiResult TrackWriter::Finish(bool closeTrack) {
  // The cache is flushed before the track is closed, and the track before the session; a failure
  // skips the remaining steps.
  ScsiResult r = RetryWhileBusy([&] { return drive_.SynchronizeCache(); });
  if (r.Good() && closeTrack) r = RetryWhileBusy([&] { return drive_.CloseTrackSession(1, 1); });
  if (r.Good() && closeTrack) r = RetryWhileBusy([&] { return drive_.CloseTrackSession(2, 0); });
  return r;
}

ScsiResult TrackVerifier::Compare(const void* data, size_t count, bool& differs) {
  auto* bytes = static_cast<const uint8_t*>(data);
  differs = false;
  ScsiResult r;
  r.status = ScsiStatus::kGood;
  while (count > 0) {
    uint16_t now = static_cast<uint16_t>(std::min<size_t>(count, kSectorsPerCommand));
    size_t size = size_t(now) * 2048;
    r = RetryWhileBusy([&] { return drive_.Read10(lba_, buffer_.data(), now); });
    if (!r.Good()) return r;
    // A short read counts as a difference although the result itself is good, so callers must look
    // at both.
    if (r.transferred < size || std::memcmp(buffer_.data(), bytes, size) != 0) {
      differs = true;
      return r;
    }
    lba_ += now;
    bytes += size;
    count -= now;
  }
  return r;
}

}  // namespace platform::disc

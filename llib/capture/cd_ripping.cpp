/*
 * Lists the CD drives, reads a disc's table of contents into a list of audio tracks, and copies
 * one track at a time into a sound sink. The two Process overloads are the steps of a rip: the
 * first finds the tracks, the second takes one of them with an open drive. Both report failure
 * through their result and look for a stop request between drive commands, so a command under way
 * is finished first.
 */
#include "llib/capture/cd_ripping.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/disc/drive_devices.h"
#include "platform/disc/sg_io_transport.h"

using platform::disc::CdTrack;
using platform::disc::kCdAudioSectorBytes;
using platform::disc::ScsiResult;

namespace {

// A third of a second a read: short enough for a prompt stop and steady progress.
constexpr uint32_t kSectorsPerRead = 25;
// A frame is one 16-bit sample for left and one for right, 4 bytes; a standard CD audio sector of
// 2352 bytes holds 588 frames.
constexpr int kFramesPerSector = int(kCdAudioSectorBytes / 4);

}  // namespace

std::vector<LCDDrive> LCDListDrives() {
  std::vector<LCDDrive> drives;
  for (int number : platform::disc::ListDriveNumbers()) {
    const std::string path = platform::disc::DrivePath(number);
    // Listing opens no drive; that is left to this function, which keeps its own copy of the path
    // because it is called after the loop has moved on.
    drives.push_back(LCDDrive{path, [path]() {
                                int error = 0;
                                return platform::disc::OpenSgIoTransport(path, platform::disc::DriveOpenMode::kProbe,
                                                                         error);
                              }});
  }
  return drives;
}

LProcessResult Process(LProcessInterface& process, LCDDBInfo& info) {
  // Results of an earlier disc are cleared first, so a failed or stopped run does not leave its
  // tracks behind.
  info.toc = {};
  info.tracks.clear();
  info.message.clear();
  if (info.drive == nullptr) {
    info.message = kLCDDriveEmpty;
    return kLProcessFailed;
  }
  process.SetProgressIndeterminateOn();
  ScsiResult ready = platform::disc::TestUnitReady(*info.drive);
  // A drive still spinning up answers "becoming ready" once or twice.
  for (int wait = 0; wait < 20 && ready.Sense(0x02, 0x04); ++wait) {
    // Twenty waits of 250 ms give the drive about 5 seconds; one that is still not ready then is
    // handled as a failure below.
    if (process.ProcessWait(250) == kLWaitStopRequested) return kLProcessStopped;
    ready = platform::disc::TestUnitReady(*info.drive);
  }
  process.SetProgressIndeterminateOff();
  if (platform::disc::IsNoMedium(ready) || !ready.Good()) {
    // A drive that cannot be reached gets the same message as one without a disc; other errors
    // mean that a disc is there but cannot be read.
    info.message = platform::disc::IsNoMedium(ready) || ready.status == platform::disc::ScsiStatus::kTransportFailed
                       ? kLCDDriveEmpty
                       : kLCDUnreadable;
    return kLProcessFailed;
  }
  const ScsiResult read = platform::disc::ReadCdToc(*info.drive, info.toc);
  if (!read.Good() || info.toc.tracks.empty()) {
    info.message = kLCDUnreadable;
    return kLProcessFailed;
  }
  for (const CdTrack& track : info.toc.tracks) {
    // Data tracks and empty ones are left out, but the others keep their number on the disc: if
    // track 1 is data, the list starts with "Track 02".
    if (!track.audio || track.sectors == 0) continue;
    char title[32];
    snprintf(title, sizeof title, "Track %02d", track.number);
    info.tracks.push_back(LCDTrackInfo{track, title});
  }
  if (info.tracks.empty()) {
    info.message = kLCDNoAudioTracks;
    return kLProcessFailed;
  }
  return kLProcessCompleted;
}

LProcessResult Process(LProcessInterface& process, LCDROMRipTrack& rip) {
  if (rip.drive == nullptr || rip.sink.IsFailed()) return kLProcessFailed;
  process.SetStatus(rip.track.title.c_str(), 0);
  const CdTrack& track = rip.track.track;
  std::vector<uint8_t> bytes(kSectorsPerRead * kCdAudioSectorBytes);
  std::vector<int> samples(kSectorsPerRead * kFramesPerSector * 2);
  for (uint32_t done = 0; done < track.sectors;) {
    if (process.IsToStop()) return kLProcessStopped;
    // The last read is shortened to what is left: 60 sectors are read as 25, 25 and 10.
    const uint32_t count = std::min(kSectorsPerRead, track.sectors - done);
    ScsiResult result;
    // A failed read is repeated for the same sectors and overwrites the buffer, so nothing reaches
    // the sink until a whole block has been read.
    for (int attempt = 0; attempt < kLCDReadAttempts; ++attempt) {
      result = platform::disc::ReadCdAudio(*rip.drive, track.startLba + done, count, bytes.data());
      if (result.Good()) break;
    }
    if (!result.Good()) {
      char text[160];
      snprintf(text, sizeof text, "%s could not be read from the CD, so it is not added.", rip.track.title.c_str());
      process.SetError(text);
      return kLProcessFailed;
    }
    const size_t values = size_t(count) * kFramesPerSector * 2;
    // CD samples come low byte first: 0x34 0x12 is 0x1234, or 4660, and is stored as 74560. The
    // cast to int16_t restores the sign before the scaling, so 0xFF 0xFF becomes -1 and then -16.
    for (size_t i = 0; i < values; ++i)
      samples[i] = int(int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8))) * 16;
    // The sink is given a count of frames, half the number of values converted above.
    rip.sink.Write(samples.data(), int(count) * kFramesPerSector);
    if (rip.sink.IsFailed()) {
      process.SetError(kLCDUnreadable);
      return kLProcessFailed;
    }
    done += count;
    process.SetProgress(double(done) / track.sectors);
  }
  return kLProcessCompleted;
}

// Reading an audio CD: its audio tracks ("Loading Track(s)") and one track's sound into a
// sink ("Loading Clip"), over a drive's SCSI transport. Tracks are named "Track 01" and on:
// no catalogue is asked. A sector that cannot be read is tried again and then ends the
// track with an error, so no gap of silence ever passes for the disc's sound.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "llib/gen/process_interface.h"
#include "llib/media/sound_sink.h"
#include "platform/disc/cd_audio.h"

inline constexpr char kLCDDriveEmpty[] = "The DVD/CD drive is empty";
inline constexpr char kLCDDifferentCD[] =
    "A different CD is in the drive. Please press Change CD to update the track list";
inline constexpr char kLCDNoAudioTracks[] = "The CD in the drive has no audio tracks.";
inline constexpr char kLCDUnreadable[] = "The CD in the drive could not be read.";

// Each read of a run of sectors is made this many times before the track ends.
inline constexpr int kLCDReadAttempts = 3;

// A drive by its name, opened when used.
struct LCDDrive {
  std::string name;
  std::function<std::unique_ptr<platform::disc::ScsiTransport>()> open;
};
// The optical drives of the system (/dev/sr*).
std::vector<LCDDrive> LCDListDrives();

struct LCDTrackInfo {
  platform::disc::CdTrack track;
  std::string title;  // "Track %02d"
};

// The audio tracks of the disc in the drive. Without a disc, without audio tracks or when
// the table cannot be read, the result is 2 with message saying which; the runner hears
// no error, since the caller shows the message where the tracks would be.
struct LCDDBInfo {
  explicit LCDDBInfo(platform::disc::ScsiTransport* on = nullptr) : drive(on) {}
  platform::disc::ScsiTransport* drive;
  platform::disc::CdToc toc;
  std::vector<LCDTrackInfo> tracks;
  std::string message;
};
LProcessResult Process(LProcessInterface& process, LCDDBInfo& info);

// One track's sound at 44100 Hz stereo into the sink, which is not finished here. 1 when
// stopped; 2 with the runner's error set when a read kept failing.
struct LCDROMRipTrack {
  platform::disc::ScsiTransport* drive = nullptr;
  LCDTrackInfo track;
  LSoundSink sink;
};
LProcessResult Process(LProcessInterface& process, LCDROMRipTrack& rip);

// An audio CD through the MMC commands: its table of contents (READ TOC, addresses as
// sector numbers) and its CD-DA sectors (READ CD, 2352 bytes of 16-bit little-endian
// stereo at 44100 Hz each). TEST UNIT READY tells an empty drive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/disc/scsi_transport.h"

namespace platform::disc {

inline constexpr size_t kCdAudioSectorBytes = 2352;
inline constexpr int kCdSectorsPerSecond = 75;
inline constexpr int kCdAudioRate = 44100;
inline constexpr int kCdAudioChannels = 2;

struct CdTrack {
  int number = 0;
  bool audio = false;
  uint32_t startLba = 0;
  uint32_t sectors = 0;  // up to the next track's start or the lead-out
  bool operator==(const CdTrack&) const = default;
};

struct CdToc {
  std::vector<CdTrack> tracks;
  uint32_t leadOutLba = 0;
  // Two discs are taken for one when their tracks and lead-out agree.
  bool operator==(const CdToc&) const = default;
};

// The sense of a drive without a disc (NOT READY, MEDIUM NOT PRESENT).
bool IsNoMedium(const ScsiResult& result);

// The drive's answer; on a good answer toc holds the tracks in order, and a reply that is
// not a table of contents (too short, tracks out of order or past the lead-out, no lead-out)
// leaves it empty.
ScsiResult ReadCdToc(ScsiTransport& transport, CdToc& toc);
// sectors CD-DA sectors from lba into data (sectors x 2352 bytes).
ScsiResult ReadCdAudio(ScsiTransport& transport, uint32_t lba, uint32_t sectors, void* data);
ScsiResult TestUnitReady(ScsiTransport& transport);

// The READ TOC reply (format 0, sector addresses) a drive gives for the table.
std::vector<uint8_t> CdTocReply(const CdToc& toc);

}  // namespace platform::disc

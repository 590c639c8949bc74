/*
 * Talks to a CD drive in SCSI commands: is it ready, what tracks does the disc have, and what are
 * the samples of a range of sectors. Each request builds its command bytes, goes through Run to
 * the transport and checks what came back. CdTocReply goes the other way and builds the reply that
 * ReadCdToc understands.
 */
#include "platform/disc/cd_audio.h"

#include <algorithm>

namespace platform::disc {

namespace {

constexpr uint8_t kLeadOut = 0xAA;
constexpr uint8_t kDataTrackBit = 0x04;  // of the control nibble
constexpr size_t kTocHeader = 4;
constexpr size_t kTocEntry = 8;
// 99 tracks and the lead-out.
constexpr size_t kTocMaxReply = kTocHeader + 100 * kTocEntry;

uint32_t Be32(const uint8_t* at) {
  return uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3];
}

void PutBe32(uint8_t* at, uint32_t value) {
  at[0] = uint8_t(value >> 24);
  at[1] = uint8_t(value >> 16);
  at[2] = uint8_t(value >> 8);
  at[3] = uint8_t(value);
}

ScsiResult Run(ScsiTransport& transport, const uint8_t* cdb, uint8_t length, DataDirection direction, void* data,
               size_t size) {
  ScsiCommand command;
  for (uint8_t i = 0; i < length; ++i) command.cdb[i] = cdb[i];
  command.cdbLength = length;
  command.direction = direction;
  command.data = data;
  command.length = size;
  return transport.Execute(command);
}

}  // namespace

// In SCSI, sense key 2 means not ready, and the additional code 3A says that no medium is present.
bool IsNoMedium(const ScsiResult& result) { return result.Sense(0x02, 0x3A); }

ScsiResult TestUnitReady(ScsiTransport& transport) {
  const uint8_t cdb[6] = {0x00};
  return Run(transport, cdb, 6, DataDirection::kNone, nullptr, 0);
}

// The result tells only how the command went. A malformed reply still returns a good result but
// leaves toc empty, so callers must look at the tracks as well.
ScsiResult ReadCdToc(ScsiTransport& transport, CdToc& toc) {
  toc = CdToc{};
  uint8_t reply[kTocMaxReply] = {};
  const uint8_t cdb[10] = {0x43, 0x00, 0x00, 0, 0, 0, 0x01, uint8_t(kTocMaxReply >> 8), uint8_t(kTocMaxReply & 0xFF), 0};
  ScsiResult result = Run(transport, cdb, 10, DataDirection::kFromDevice, reply, sizeof reply);
  if (!result.Good()) return result;
  // The length counts the bytes after itself; nothing past what moved is read.
  size_t length = std::min<size_t>(size_t(reply[0] << 8 | reply[1]) + 2, std::min(result.transferred, sizeof reply));
  if (length < kTocHeader) return result;
  CdToc read;
  bool leadOut = false;
  for (size_t at = kTocHeader; at + kTocEntry <= length && !leadOut; at += kTocEntry) {
    const uint8_t* entry = reply + at;
    const uint32_t lba = Be32(entry + 4);
    // Starts must rise strictly, the lead-out included; otherwise the subtraction that gives the
    // lengths below could wrap around.
    if (!read.tracks.empty() && lba <= read.tracks.back().startLba) return result;
    if (entry[2] == kLeadOut) {
      read.leadOutLba = lba;
      leadOut = true;
    } else if (entry[2] >= 1 && entry[2] <= 99) {
      read.tracks.push_back(CdTrack{entry[2], (entry[1] & kDataTrackBit) == 0, lba, 0});
    } else {
      return result;
    }
  }
  if (!leadOut || read.tracks.empty()) return result;
  for (size_t i = 0; i < read.tracks.size(); ++i) {
    // Tracks starting at 0 and 15000 with the lead-out at 40000 get 15000 and 25000 sectors.
    const uint32_t end = i + 1 < read.tracks.size() ? read.tracks[i + 1].startLba : read.leadOutLba;
    read.tracks[i].sectors = end - read.tracks[i].startLba;
  }
  toc = std::move(read);
  return result;
}

// The buffer must hold sectors * kCdAudioSectorBytes bytes. The count travels in three bytes, so
// it must stay below 2^24.
ScsiResult ReadCdAudio(ScsiTransport& transport, uint32_t lba, uint32_t sectors, void* data) {
  // Expected sector type CD-DA; the user data only.
  const uint8_t cdb[12] = {0xBE, 0x04, uint8_t(lba >> 24), uint8_t(lba >> 16), uint8_t(lba >> 8), uint8_t(lba),
                           uint8_t(sectors >> 16), uint8_t(sectors >> 8), uint8_t(sectors), 0x10, 0, 0};
  ScsiResult result = Run(transport, cdb, 12, DataDirection::kFromDevice, data, size_t(sectors) * kCdAudioSectorBytes);
  // A short transfer is a failed read: the missing sound must never pass for silence.
  if (result.Good() && result.transferred < size_t(sectors) * kCdAudioSectorBytes)
    result.status = ScsiStatus::kTransportFailed;
  return result;
}

std::vector<uint8_t> CdTocReply(const CdToc& toc) {
  std::vector<uint8_t> reply(kTocHeader + (toc.tracks.size() + 1) * kTocEntry);
  // The length leaves out its own two bytes: one track and the lead-out make 4 + 2 * 8 = 20 bytes,
  // stored as 18.
  const size_t length = reply.size() - 2;
  reply[0] = uint8_t(length >> 8);
  reply[1] = uint8_t(length);
  // Without tracks, both the first and last number are given as 1 and the lead-out is the only
  // entry.
  reply[2] = toc.tracks.empty() ? 1 : uint8_t(toc.tracks.front().number);
  reply[3] = toc.tracks.empty() ? 1 : uint8_t(toc.tracks.back().number);
  size_t at = kTocHeader;
  for (const CdTrack& track : toc.tracks) {
    reply[at + 1] = uint8_t(0x10 | (track.audio ? 0 : kDataTrackBit));
    reply[at + 2] = uint8_t(track.number);
    PutBe32(&reply[at + 4], track.startLba);
    at += kTocEntry;
  }
  reply[at + 1] = 0x10;
  reply[at + 2] = kLeadOut;
  PutBe32(&reply[at + 4], toc.leadOutLba);
  return reply;
}

}  // namespace platform::disc

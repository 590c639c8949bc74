// An optical drive simulated in memory, answering MMC commands over the transport: the
// commands that describe the drive and its disc from a table of recorded replies, the
// writes and reads from a disc kept in memory. Every command is logged. Used where no
// drive exists: the tests, the benchmark, and a program started with drives simulated.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

#include "platform/disc/scsi_transport.h"

namespace platform::disc {

struct SimulatedReply {
  std::vector<uint8_t> data;
  bool check = false;  // a check condition with the sense below instead of data
  uint8_t senseKey = 0, asc = 0, ascq = 0;
};

struct LoggedCommand {
  std::array<uint8_t, 16> cdb{};
  uint8_t cdbLength = 0;
  size_t length = 0;
  uint8_t Opcode() const { return cdb[0]; }
  uint32_t Be32At(size_t at) const {
    return uint32_t(cdb[at]) << 24 | uint32_t(cdb[at + 1]) << 16 | uint32_t(cdb[at + 2]) << 8 | cdb[at + 3];
  }
  uint16_t Be16At(size_t at) const { return static_cast<uint16_t>(cdb[at] << 8 | cdb[at + 1]); }
};

class SimulatedDrive : public ScsiTransport {
public:
  // The recorded replies by opcode (a check for TEST UNIT READY: no disc; INQUIRY, GET CONFIGURATION, READ DISC INFORMATION, READ
  // FORMAT CAPACITIES, READ CAPACITY); an opcode without one is refused as unknown.
  std::map<uint8_t, SimulatedReply> replies;
  // Sectors a write may reach.
  uint64_t capacitySectors = 0;
  // False: writes are counted and checksummed but not kept (a large image in a benchmark).
  bool keepData = true;
  // The WRITE (10) commands taken before every later command fails with failure's sense
  // (a disc taken out, a write error); -1 never.
  int failAfterWrites = -1;
  SimulatedReply failure;
  // An audio CD's CD-DA sectors for READ CD, from sector 0; reads past them are refused.
  std::vector<uint8_t> cdAudio;
  // Sectors whose READ CD fails with a medium error the given number of times (-1 always).
  std::map<uint32_t, int> unreadableSectors;

  ScsiResult Execute(const ScsiCommand& command) override;

  std::vector<LoggedCommand> Log() const;
  std::vector<uint8_t> Medium() const;
  uint64_t SectorsWritten() const;
  // FNV-1a over every 64-bit word written, in order.
  uint64_t WrittenChecksum() const;

private:
  mutable std::mutex mutex_;
  std::vector<LoggedCommand> log_;
  std::vector<uint8_t> medium_;
  uint64_t sectorsWritten_ = 0;
  uint64_t checksum_ = 0xcbf29ce484222325ull;
  int writes_ = 0;
};

// Replies recorded from drives: a DVD writer with a blank DVD+R, a Blu-ray writer with a
// written BD-RE or a blank BD-R, a DVD writer with a written CD-RW and a CD-ROM reader with a pressed CD.
void LoadDvdPlusRWriter(SimulatedDrive& drive);
void LoadBdReWriterWithWrittenDisc(SimulatedDrive& drive);
void LoadBdRWriterWithBlankDisc(SimulatedDrive& drive);
void LoadCdRwWriterWithWrittenDisc(SimulatedDrive& drive);
void LoadCdRomReader(SimulatedDrive& drive);

// A GET CONFIGURATION reply: the current profile, the profile list and features with no
// body but the DVD+R feature's write bit.
std::vector<uint8_t> ConfigurationReply(uint16_t current, const std::vector<uint16_t>& profiles,
                                        const std::vector<uint16_t>& features);

}  // namespace platform::disc

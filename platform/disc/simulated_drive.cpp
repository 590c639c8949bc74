/*
 * Answers command blocks as an optical drive would, from memory. Execute logs a command first,
 * then carries out reads, writes and simple acknowledgements itself and looks other opcodes up in
 * the replies table. The Load functions fill that table and the sector limit, using small builders
 * that lay out the reply bytes. The log, the medium and the counters are guarded by one mutex,
 * while the public settings are plain fields the caller fills in before sending commands.
 */
#include "platform/disc/simulated_drive.h"

#include <algorithm>
#include <cstring>

namespace platform::disc {

namespace {

// Big-endian, as SCSI fields are: 2048 is stored as 00 00 08 00. The vector must already hold at +
// 4 bytes.
void Put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
  v[at] = uint8_t(x >> 24);
  v[at + 1] = uint8_t(x >> 16);
  v[at + 2] = uint8_t(x >> 8);
  v[at + 3] = uint8_t(x);
}

std::vector<uint8_t> Inquiry(const char* vendor, const char* product) {
  // Starting from spaces pads short names: a vendor of four letters leaves bytes 12 to 15 blank.
  // Longer names are cut at 8 and 16 characters.
  std::vector<uint8_t> v(36, ' ');
  v[0] = 0x05;
  v[1] = 0x80;
  v[2] = 0x00;
  v[3] = 0x32;
  // The additional length counts the bytes after this one: 36 - 5 = 31.
  v[4] = 31;
  v[5] = v[6] = v[7] = 0;
  std::memcpy(&v[8], vendor, std::min<size_t>(8, std::strlen(vendor)));
  std::memcpy(&v[16], product, std::min<size_t>(16, std::strlen(product)));
  std::memcpy(&v[32], "1.00", 4);
  return v;
}

std::vector<uint8_t> DiscInformation(uint8_t statusByte) {
  std::vector<uint8_t> v(34, 0);
  // The length leaves out its own two bytes: 34 - 2 = 32.
  v[1] = 32;
  // The low two bits give the disc's state, 0 blank and 2 complete, and 0x10 marks it erasable;
  // 0x12 is therefore a complete, rewritable disc.
  v[2] = statusByte;
  v[3] = 1;
  return v;
}

std::vector<uint8_t> FormatCapacities(uint32_t blocks, uint8_t type) {
  std::vector<uint8_t> v(12, 0);
  // A four-byte header announces one descriptor of 8 bytes: the block count, the type and a
  // three-byte block length, 0x000800 = 2048.
  v[3] = 8;
  Put32(v, 4, blocks);
  v[8] = type;
  v[9] = 0x00;
  v[10] = 0x08;
  v[11] = 0x00;
  return v;
}

std::vector<uint8_t> Capacity(uint32_t lastLba) {
  std::vector<uint8_t> v(8, 0);
  // This field is the last address and not a count, so a disc of 11826176 sectors reports
  // 11826175.
  Put32(v, 0, lastLba);
  Put32(v, 4, 2048);
  return v;
}

// The capabilities page with its write speed descriptors (kB/s).
std::vector<uint8_t> Capabilities(uint16_t obsoleteMax, const std::vector<uint16_t>& speeds) {
  // 32 fixed bytes, then four for each speed: three speeds make a page of 44 bytes whose length
  // byte is 42.
  std::vector<uint8_t> page(32 + 4 * speeds.size(), 0);
  page[0] = 0x2A;
  page[1] = uint8_t(page.size() - 2);
  page[18] = uint8_t(obsoleteMax >> 8);
  page[19] = uint8_t(obsoleteMax);
  page[31] = uint8_t(speeds.size());
  for (size_t i = 0; i < speeds.size(); ++i) {
    page[32 + 4 * i + 2] = uint8_t(speeds[i] >> 8);
    page[32 + 4 * i + 3] = uint8_t(speeds[i]);
  }
  // The mode parameter header goes in front of the page. Its length leaves out its own two bytes:
  // 8 + 44 - 2 = 50 for three speeds.
  std::vector<uint8_t> v(8, 0);
  v.insert(v.end(), page.begin(), page.end());
  v[0] = uint8_t((v.size() - 2) >> 8);
  v[1] = uint8_t(v.size() - 2);
  return v;
}

SimulatedReply Data(std::vector<uint8_t> data) { return SimulatedReply{std::move(data)}; }
SimulatedReply Check(uint8_t key, uint8_t asc, uint8_t ascq) { return SimulatedReply{{}, true, key, asc, ascq}; }

}  // namespace

std::vector<uint8_t> ConfigurationReply(uint16_t current, const std::vector<uint16_t>& profiles,
                                        const std::vector<uint16_t>& features) {
  std::vector<uint8_t> v(8, 0);
  v[6] = uint8_t(current >> 8);
  v[7] = uint8_t(current);
  // The profile list is feature 0, with four bytes for each profile: 12 profiles give a length of
  // 48. The length is a single byte, so the list can hold at most 63.
  v.insert(v.end(), {0, 0, 0x03, uint8_t(profiles.size() * 4)});
  for (uint16_t p : profiles) v.insert(v.end(), {uint8_t(p >> 8), uint8_t(p), uint8_t(p == current), 0});
  for (uint16_t f : features) {
    if (f == 0x002B) {
      v.insert(v.end(), {0, 0x2B, 0x01, 4, 0x01, 0, 0, 0});
    } else {
      v.insert(v.end(), {uint8_t(f >> 8), uint8_t(f), 0x01, 0});
    }
  }
  // Filled in last, once everything is appended, because the length covers all that follows its
  // own four bytes.
  Put32(v, 0, uint32_t(v.size() - 4));
  return v;
}

ScsiResult SimulatedDrive::Execute(const ScsiCommand& command) {
  std::lock_guard<std::mutex> lock(mutex_);
  LoggedCommand logged;
  std::copy(command.cdb, command.cdb + std::min<size_t>(command.cdbLength, 16), logged.cdb.begin());
  logged.cdbLength = command.cdbLength;
  logged.length = command.length;
  // Logged before anything can fail, so refused commands appear in the log too.
  log_.push_back(logged);
  ScsiResult result;
  auto check = [&](const SimulatedReply& sense) {
    result.status = ScsiStatus::kCheckCondition;
    result.senseKey = sense.senseKey;
    result.asc = sense.asc;
    result.ascq = sense.ascq;
    return result;
  };
  // Once the limit is reached this stops every kind of command, not just writes. With a limit of 1
  // the first write succeeds and whatever follows it fails; 0 fails from the start.
  if (failAfterWrites >= 0 && writes_ >= failAfterWrites) return check(failure);
  uint8_t opcode = command.cdb[0];
  auto* bytes = static_cast<uint8_t*>(command.data);
  switch (opcode) {
    case 0x2A:
    case 0x28: {
      // Held in 64 bits so that lba + count cannot wrap round and slip under the capacity.
      uint64_t lba = logged.Be32At(2), count = logged.Be16At(7);
      if (lba + count > capacitySectors || command.length < count * 2048) return check(Check(0x05, 0x21, 0x00));
      size_t at = size_t(lba) * 2048, size = size_t(count) * 2048;
      if (opcode == 0x2A) {
        ++writes_;
        sectorsWritten_ += count;
        // A sector is 256 words of 8 bytes, so no tail is left over. memcpy reads each word
        // whatever the buffer's alignment.
        for (size_t i = 0; i + 8 <= size; i += 8) {
          uint64_t word;
          std::memcpy(&word, bytes + i, 8);
          checksum_ = (checksum_ ^ word) * 0x100000001b3ull;
        }
        if (keepData) {
          // The medium grows only as far as the highest sector written; a gap left before it is
          // filled with zeros.
          if (medium_.size() < at + size) medium_.resize(at + size);
          std::memcpy(&medium_[at], bytes, size);
        }
      } else {
        // Sectors past the kept data read as zeros, which includes everything written while
        // keepData is false.
        std::memset(bytes, 0, size);
        if (at < medium_.size()) std::memcpy(bytes, &medium_[at], std::min(size, medium_.size() - at));
      }
      result.status = ScsiStatus::kGood;
      result.transferred = size;
      return result;
    }
    case 0xBE: {  // READ CD
      // READ CD carries a 24-bit sector count in bytes 6 to 8.
      uint64_t lba = logged.Be32At(2), count = uint64_t(command.cdb[6]) << 16 | logged.Be16At(7);
      constexpr size_t kSector = 2352;
      if ((lba + count) * kSector > cdAudio.size() || command.length < count * kSector)
        return check(Check(0x05, 0x21, 0x00));
      // The sectors are checked before any data is copied, so one bad sector fails the whole
      // command with nothing transferred.
      for (uint64_t sector = lba; sector < lba + count; ++sector) {
        auto bad = unreadableSectors.find(uint32_t(sector));
        if (bad == unreadableSectors.end() || bad->second == 0) continue;
        // A count of 2 fails two attempts and lets the third through; -1 is left as it is and
        // keeps failing.
        if (bad->second > 0) --bad->second;
        return check(Check(0x03, 0x11, 0x05));  // unrecovered read error
      }
      std::memcpy(bytes, &cdAudio[size_t(lba) * kSector], size_t(count) * kSector);
      result.status = ScsiStatus::kGood;
      result.transferred = size_t(count) * kSector;
      return result;
    }
    case 0x00:  // TEST UNIT READY
      // The table matters here only when it holds a check; without one the drive reports ready.
      if (auto ready = replies.find(0x00); ready != replies.end() && ready->second.check) return check(ready->second);
      result.status = ScsiStatus::kGood;
      return result;
    case 0x1B:  // START STOP UNIT
    case 0x35:  // SYNCHRONIZE CACHE
    case 0x55:  // MODE SELECT (10)
    case 0x5B:  // CLOSE TRACK/SESSION
    case 0xA1:  // BLANK
      // Blanking empties the medium but leaves the write counters and the checksum as they were.
      if (opcode == 0xA1) medium_.clear();
      result.status = ScsiStatus::kGood;
      return result;
    default: break;
  }
  auto found = replies.find(opcode);
  if (found == replies.end()) return check(Check(0x05, 0x20, 0x00));
  if (found->second.check) return check(found->second);
  // The reply is cut to the caller's buffer, so a caller may ask for just the header to learn the
  // full length.
  size_t size = std::min(found->second.data.size(), command.length);
  if (size > 0) std::memcpy(bytes, found->second.data.data(), size);
  result.status = ScsiStatus::kGood;
  result.transferred = size;
  return result;
}

// Returns a copy made under the lock, so later commands do not change what the caller holds.
std::vector<LoggedCommand> SimulatedDrive::Log() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

std::vector<uint8_t> SimulatedDrive::Medium() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return medium_;
}

uint64_t SimulatedDrive::SectorsWritten() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return sectorsWritten_;
}

uint64_t SimulatedDrive::WrittenChecksum() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return checksum_;
}

void LoadDvdPlusRWriter(SimulatedDrive& drive) {
  drive.replies[0x12] = Data(Inquiry("HL-DT-ST", "DVDRAM GH24NSD1"));
  drive.replies[0x5A] = Data(Capabilities(0, {33240, 22160, 11080}));
  drive.replies[0x46] = Data(ConfigurationReply(
      0x1B, {0x1B, 0x1A, 0x2B, 0x11, 0x15, 0x14, 0x13, 0x12, 0x10, 0x09, 0x0A, 0x08},
      {0x0001, 0x0002, 0x0003, 0x0010, 0x001D, 0x001E, 0x001F, 0x0020, 0x002A, 0x002B, 0x002D, 0x002E, 0x002F}));
  drive.replies[0x51] = Data(DiscInformation(0x00));
  drive.replies[0x23] = Data(FormatCapacities(2295104, 2));
  // The blank disc reports a last address of 0, while the limit for writes comes from
  // capacitySectors below.
  drive.replies[0x25] = Data(Capacity(0));
  drive.capacitySectors = 2295104;
}

void LoadBdReWriterWithWrittenDisc(SimulatedDrive& drive) {
  drive.replies[0x12] = Data(Inquiry("PIONEER", "BD-RW   BDR-209D"));
  drive.replies[0x5A] = Data(Capabilities(0, {35960, 17980}));
  drive.replies[0x46] = Data(ConfigurationReply(
      0x43, {0x43, 0x42, 0x41, 0x40, 0x2B, 0x1B, 0x1A, 0x15, 0x14, 0x13, 0x11, 0x12, 0x10, 0x0A, 0x09, 0x08},
      {0x0001, 0x0002, 0x0003, 0x0010, 0x001E, 0x001F, 0x0020, 0x002A, 0x002B, 0x002D, 0x002E, 0x002F, 0x0040,
       0x0041}));
  drive.replies[0x51] = Data(DiscInformation(0x12));
  drive.replies[0x23] = Data(FormatCapacities(11826176, 2));
  drive.replies[0x25] = Data(Capacity(11826175));
  drive.capacitySectors = 11826176;
}

// The same Blu-ray writer with a blank BD-R (sequential recording).
void LoadBdRWriterWithBlankDisc(SimulatedDrive& drive) {
  // The inquiry, speeds, format capacities and sector limit are kept from the written disc; the
  // three replies that differ for the blank one are replaced below.
  LoadBdReWriterWithWrittenDisc(drive);
  drive.replies[0x46] = Data(ConfigurationReply(
      0x41, {0x43, 0x42, 0x41, 0x40, 0x2B, 0x1B, 0x1A, 0x15, 0x14, 0x13, 0x11, 0x12, 0x10, 0x0A, 0x09, 0x08},
      {0x0001, 0x0002, 0x0003, 0x0010, 0x001E, 0x001F, 0x0020, 0x002A, 0x002B, 0x002D, 0x002E, 0x002F, 0x0040,
       0x0041}));
  drive.replies[0x51] = Data(DiscInformation(0x00));
  drive.replies[0x25] = Data(Capacity(0));
}

void LoadCdRwWriterWithWrittenDisc(SimulatedDrive& drive) {
  drive.replies[0x12] = Data(Inquiry("ASUS", "DRW-24D5MT"));
  // With no speed descriptors, the speed appears only in bytes 18 and 19 of the page.
  drive.replies[0x5A] = Data(Capabilities(7056, {}));
  drive.replies[0x46] = Data(ConfigurationReply(0x0A, {0x1B, 0x1A, 0x11, 0x14, 0x13, 0x10, 0x0A, 0x09, 0x08},
                                                {0x0001, 0x0002, 0x001E, 0x0021, 0x002B, 0x002D, 0x002E, 0x002F}));
  drive.replies[0x51] = Data(DiscInformation(0x12));
  drive.replies[0x23] = Data(FormatCapacities(359847, 2));
  drive.replies[0x25] = Data(Capacity(20000));
  drive.capacitySectors = 359847;
}

void LoadCdRomReader(SimulatedDrive& drive) {
  drive.replies[0x12] = Data(Inquiry("TSSTcorp", "CD-ROM SN-124"));
  drive.replies[0x46] = Data(ConfigurationReply(0x08, {0x08}, {0x0001, 0x0002, 0x0003, 0x0010, 0x001E}));
  drive.replies[0x51] = Data(DiscInformation(0x0E));
  // Answers as for an unknown opcode, the same sense an opcode missing from the table gets.
  drive.replies[0x23] = Check(0x05, 0x20, 0x00);
  drive.replies[0x25] = Data(Capacity(332999));
  // Refuses a WRITE (10) of even one sector, since 0 + 1 is already past the limit.
  drive.capacitySectors = 0;
}

}  // namespace platform::disc

/*
 * Sends SCSI and MMC commands to one optical drive and turns the replies into a description of the
 * drive and its disc. Each command goes through Run, which tells the observer, fills in the
 * command and caps the transferred count; the parsers rely on that cap to stay inside their
 * buffers. Describe identifies the drive first, then DescribeDisc collects the disc's facts over
 * four commands and stores them together at the end, so an early return leaves no half-described
 * disc. The writing commands keep no state between calls, so their order is up to the caller.
 */
#include "platform/disc/mmc_drive.h"

#include <algorithm>
#include <vector>

namespace platform::disc {

namespace {

// SCSI fields are big-endian. The wider readers cast each byte before shifting, because a byte
// promoted to int could overflow when shifted by 24.
uint16_t Be16(const uint8_t* p) { return static_cast<uint16_t>(p[0] << 8 | p[1]); }
uint32_t Be24(const uint8_t* p) { return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2]; }
uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void PutBe32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v >> 24);
  p[1] = uint8_t(v >> 16);
  p[2] = uint8_t(v >> 8);
  p[3] = uint8_t(v);
}
void PutBe16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v >> 8);
  p[1] = uint8_t(v);
}

// Printable ASCII with the padding spaces gone.
std::string Field(const uint8_t* p, size_t length) {
  // Bytes outside printable ASCII become spaces, so trailing zero bytes are trimmed like padding:
  // "ASUS" followed by four zeros gives "ASUS".
  std::string text;
  for (size_t i = 0; i < length; ++i) text += (p[i] >= 0x20 && p[i] < 0x7F) ? char(p[i]) : ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A reply whose own length exceeds what came, when the drive could have sent more: cut
// short, so none of it is trusted.
bool CutShort(size_t claimed, size_t transferred, size_t allocation) {
  // A claim of 100 bytes with 60 received into a 96-byte buffer is cut short; with all 96 received
  // the buffer was the limit, and the reply is accepted.
  return claimed > transferred && transferred < allocation;
}

constexpr uint8_t kSenseNotReady = 0x02;
constexpr uint8_t kMediumNotPresent = 0x3A;

}  // namespace

int MediaNumberOfProfile(uint16_t profile) {
  switch (profile) {
    case 0x08: return kMediaCDROM;
    case 0x09: return kMediaCDR;
    case 0x0A: return kMediaCDRW;
    case 0x10: return kMediaDVDROM;
    case 0x11: return kMediaDVDR;
    case 0x12: return kMediaDVDRAM;
    case 0x13: return kMediaDVDRWRestricted;
    case 0x14: return kMediaDVDRWSequential;
    // Dual layer DVD-R has two profiles, sequential and layer jump recording, which share one
    // media number; so do the two BD-R profiles below.
    case 0x15:
    case 0x16: return kMediaDVDRDualLayer;
    case 0x1A: return kMediaDVDPlusRW;
    case 0x1B: return kMediaDVDPlusR;
    case 0x2B: return kMediaDVDPlusRDualLayer;
    case 0x50: return kMediaHDDVDROM;
    case 0x51: return kMediaHDDVDR;
    case 0x52: return kMediaHDDVDRAM;
    case 0x40: return kMediaBDROM;
    case 0x41:
    case 0x42: return kMediaBDR;
    case 0x43: return kMediaBDRE;
    default: return kMediaNone;
  }
}

bool IsOverwritableMedia(int media) {
  return media == kMediaDVDRAM || media == kMediaDVDRWRestricted || media == kMediaDVDPlusRW ||
         media == kMediaHDDVDRAM || media == kMediaBDRE;
}

bool IsReadOnlyMedia(int media) {
  return media == kMediaCDROM || media == kMediaDVDROM || media == kMediaHDDVDROM || media == kMediaBDROM;
}

const char* SenseKeyName(uint8_t key) {
  static const char* const kNames[16] = {
      "NO SENSE",      "RECOVERED ERROR", "NOT READY", "MEDIUM ERROR", "HARDWARE ERROR", "ILLEGAL REQUEST",
      "UNIT ATTENTION", "DATA PROTECT",   "BLANK CHECK", nullptr,      nullptr,          "ABORTED COMMAND",
      nullptr,         "VOLUME OVERFLOW", "MISCOMPARE", nullptr};
  // Keys 9, 10, 12 and 15 also give null, and DescribeDisc uses that to reject a disc.
  return key < 16 ? kNames[key] : nullptr;
}

ScsiResult MmcDrive::Run(const char* label, const uint8_t* cdb, uint8_t cdbLength, DataDirection direction,
                         void* data, size_t length, unsigned timeoutMs) {
  if (observer_) observer_(label);
  ScsiCommand command;
  // The copy is not checked against the size of command.cdb, so cdbLength must fit it.
  std::copy(cdb, cdb + cdbLength, command.cdb);
  command.cdbLength = cdbLength;
  command.direction = direction;
  command.data = data;
  command.length = length;
  command.timeoutMs = timeoutMs;
  ScsiResult result = transport_.Execute(command);
  // Parsers take transferred as the end of valid data, so a transport reporting more than the
  // buffer holds must not get through.
  result.transferred = std::min(result.transferred, length);
  return result;
}

bool MmcDrive::Describe(DriveDescription& out) {
  out = DriveDescription();
  uint8_t reply[96] = {};
  const uint8_t cdb[6] = {0x12, 0, 0, 0, sizeof reply, 0};
  ScsiResult r = Run("INQUIRY", cdb, 6, DataDirection::kFromDevice, reply, sizeof reply);
  // The product field ends at byte 32, hence the minimum. Byte 4 counts what follows it, so the
  // whole reply is that value plus 5.
  if (!r.Good() || r.transferred < 32 || CutShort(size_t(reply[4]) + 5, r.transferred, sizeof reply)) return false;
  // The low five bits are the device type, 5 for CD/DVD; the upper three are masked off.
  if ((reply[0] & 0x1F) != 0x05) return false;
  out.optical = true;
  out.vendor = Field(reply + 8, 8);
  out.product = Field(reply + 16, 16);
  // A failed MODE SENSE gives a speed of 0 and does not make Describe fail.
  out.maxWriteSpeed = MaxWriteSpeed();
  DescribeDisc(out);
  return true;
}

int MmcDrive::MaxWriteSpeed() {
  uint8_t reply[256] = {};
  const uint8_t cdb[10] = {0x5A, 0x08, 0x2A, 0, 0, 0, 0, 0, uint8_t(sizeof reply), 0};
  ScsiResult r = Run("MODE SENSE", cdb, 10, DataDirection::kFromDevice, reply, sizeof reply);
  if (!r.Good() || r.transferred < 8) return 0;
  // The length field does not count its own two bytes. The page starts after the 8-byte header and
  // whatever block descriptors the drive put before it.
  size_t end = std::min<size_t>(size_t(Be16(reply)) + 2, r.transferred);
  size_t at = 8 + Be16(reply + 6);
  if (at + 2 > end || (reply[at] & 0x3F) != 0x2A) return 0;
  // From here on end is the end of this page, so the length tests below also cover older drives
  // with shorter pages.
  end = std::min(end, at + 2 + reply[at + 1]);
  const uint8_t* page = reply + at;
  size_t length = end - at;
  int fastest = length >= 20 ? Be16(page + 18) : 0;
  // The write speed descriptors of later drives, 4 bytes each from byte 32.
  if (length >= 32) {
    size_t count = Be16(page + 30);
    // A descriptor is read only if all 4 bytes lie in the page: with a length of 40, two fit
    // (ending at 36 and 40) whatever count says. The speed is in the last two bytes of each.
    for (size_t i = 0; i < count && 32 + 4 * i + 4 <= length; ++i) fastest = std::max<int>(fastest, Be16(page + 32 + 4 * i + 2));
  }
  return fastest;
}

void MmcDrive::DescribeDisc(DriveDescription& out) {
  // The disc fields are reset before the first command, so a description used again cannot keep
  // the previous disc when a return below is taken.
  out.writes = DriveWriteFeatures();
  out.profile = 0;
  out.media = kMediaNone;
  out.blank = out.erasable = false;
  out.capacitySectors = 0;
  // A failed transport or an unnamed sense key ends the description. Other refusals, such as
  // ILLEGAL REQUEST, only leave that command's values at their defaults.
  auto unusable = [](const ScsiResult& r) {
    return r.status == ScsiStatus::kTransportFailed ||
           (r.status == ScsiStatus::kCheckCondition && SenseKeyName(r.senseKey) == nullptr);
  };

  std::vector<uint8_t> config(8192);
  uint8_t cdb[12] = {0x46, 0, 0, 0, 0, 0, 0, uint8_t(config.size() >> 8), uint8_t(config.size()), 0};
  ScsiResult r = Run("GET CONFIGURATION", cdb, 10, DataDirection::kFromDevice, config.data(), config.size());
  if (!r.Good() || r.transferred < 8) return;
  // The length field leaves out its own four bytes.
  size_t end = size_t(Be32(config.data())) + 4;
  if (CutShort(end, r.transferred, config.size())) return;
  end = std::min(end, r.transferred);
  bool randomWritable = false, dvdRAMProfile = false;
  for (size_t at = 8; at + 4 <= end;) {
    uint16_t feature = Be16(&config[at]);
    size_t length = config[at + 3];
    // Write features found before the bad one stay set, but the disc stays undescribed.
    if (at + 4 + length > end) return;
    const uint8_t* body = &config[at + 4];
    switch (feature) {
      case 0x0000:
        // The profile list has 4 bytes per entry, with the profile number in the first two.
        for (size_t p = 0; p + 4 <= length; p += 4) dvdRAMProfile |= Be16(body + p) == 0x12;
        break;
      case 0x0020: randomWritable = true; break;
      case 0x002B: out.writes.dvdPlusR = length >= 1 && (body[0] & 1) != 0; break;
      case 0x002D: out.writes.cd = true; break;
      case 0x002E: out.writes.cd = out.writes.cdSAO = true; break;
      case 0x002F: out.writes.dvd = true; break;
      case 0x0041: out.writes.bd = true; break;
      case 0x0051: out.writes.hdDVD = true; break;
      default: break;
    }
    at += 4 + length;
  }
  // Random writing alone is not specific to DVD-RAM, so the profile list must name 0x12 too.
  out.writes.dvdRAM = randomWritable && dvdRAMProfile;
  uint16_t profile = Be16(&config[6]);
  int media = MediaNumberOfProfile(profile);
  if (media == kMediaNone) return;

  uint8_t info[34] = {};
  const uint8_t infoCdb[10] = {0x51, 0, 0, 0, 0, 0, 0, 0, sizeof info, 0};
  r = Run("READ DISC INFORMATION", infoCdb, 10, DataDirection::kFromDevice, info, sizeof info);
  if (unusable(r) || r.Sense(kSenseNotReady, kMediumNotPresent)) return;
  bool blank = false, erasable = false;
  if (r.Good()) {
    if (r.transferred < 3 || CutShort(size_t(Be16(info)) + 2, r.transferred, sizeof info)) return;
    // The low two bits are the disc status, 0 for empty, and bit 4 marks erasable: 0x12 is a
    // written, erasable disc.
    blank = (info[2] & 0x03) == 0;
    erasable = (info[2] & 0x10) != 0;
  }

  uint64_t formatted = 0;
  uint8_t formats[252] = {};
  const uint8_t formatCdb[10] = {0x23, 0, 0, 0, 0, 0, 0, 0, sizeof formats, 0};
  r = Run("READ FORMAT CAPACITIES", formatCdb, 10, DataDirection::kFromDevice, formats, sizeof formats);
  if (unusable(r) || r.Sense(kSenseNotReady, kMediumNotPresent)) return;
  if (r.Good()) {
    if (r.transferred < 4 || CutShort(size_t(formats[3]) + 4, r.transferred, sizeof formats)) return;
    // Byte 8 holds the descriptor type: 1 is unformatted and 2 formatted media, while 3 means no
    // media. A short reply reads as 0 here because the buffer starts zeroed.
    uint8_t type = formats[8] & 0x03;
    if (formats[3] >= 8 && r.transferred >= 12 && (type == 1 || type == 2) && Be24(formats + 9) == 2048)
      formatted = Be32(formats + 4);
  }

  uint64_t recorded = 0;
  uint8_t capacity[8] = {};
  const uint8_t capacityCdb[10] = {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  r = Run("READ CAPACITY", capacityCdb, 10, DataDirection::kFromDevice, capacity, sizeof capacity);
  if (unusable(r) || r.Sense(kSenseNotReady, kMediumNotPresent)) return;
  // The reply gives the address of the last sector, so one is added: 332999 means 333000 sectors.
  if (r.Good()) {
    if (r.transferred < 8) return;
    // A last sector of 0 is what blank discs answer: nothing recorded.
    if (Be32(capacity + 4) == 2048 && Be32(capacity) > 0) recorded = uint64_t(Be32(capacity)) + 1;
  }

  // A disc that will be written over from its start offers all its sectors.
  uint64_t sectors = (blank || erasable || IsOverwritableMedia(media)) && formatted > 0 ? formatted : recorded;
  if (sectors == 0) return;
  // Reached only when every check passed; profile, media and capacity are therefore set together
  // or not at all.
  out.profile = profile;
  out.media = media;
  out.blank = blank;
  out.erasable = erasable;
  out.capacitySectors = sectors;
}

ScsiResult MmcDrive::Write10(uint32_t lba, const void* data, uint16_t sectors) {
  uint8_t cdb[10] = {0x2A, 0};
  PutBe32(cdb + 2, lba);
  PutBe16(cdb + 7, sectors);
  // Both fields are big-endian, and the length is in 2048-byte sectors: 32 sectors are 65536
  // bytes. The cast is needed because Run takes one pointer type for both directions.
  return Run("WRITE (10)", cdb, 10, DataDirection::kToDevice, const_cast<void*>(data), size_t(sectors) * 2048);
}

ScsiResult MmcDrive::Read10(uint32_t lba, void* data, uint16_t sectors) {
  uint8_t cdb[10] = {0x28, 0};
  PutBe32(cdb + 2, lba);
  PutBe16(cdb + 7, sectors);
  return Run("READ (10)", cdb, 10, DataDirection::kFromDevice, data, size_t(sectors) * 2048);
}

ScsiResult MmcDrive::SynchronizeCache() {
  const uint8_t cdb[10] = {0x35, 0};
  // The immediate bit is clear, so the drive answers only once its cache is written. That can far
  // outlast Run's default 30 seconds, hence the 30 minutes.
  return Run("SYNCHRONIZE CACHE", cdb, 10, DataDirection::kNone, nullptr, 0, 30 * 60 * 1000);
}

ScsiResult MmcDrive::CloseTrackSession(uint8_t function, uint16_t track) {
  uint8_t cdb[10] = {0x5B, 0, uint8_t(function & 0x07), 0};
  PutBe16(cdb + 4, track);
  // Any function other than 1 is labelled as a session close.
  return Run(function == 1 ? "CLOSE TRACK" : "CLOSE SESSION", cdb, 10, DataDirection::kNone, nullptr, 0,
             30 * 60 * 1000);
}

ScsiResult MmcDrive::Blank() {
  const uint8_t cdb[12] = {0xA1, 0x01, 0};
  return Run("BLANK", cdb, 12, DataDirection::kNone, nullptr, 0, 30 * 60 * 1000);
}

ScsiResult MmcDrive::SetCdTrackAtOnce() {
  // MODE SELECT (10) of the write parameters page: track at once without underruns, a
  // data track of Mode 1 sectors (2048 bytes), a CD-ROM session.
  uint8_t parameters[8 + 52] = {};
  uint8_t* page = parameters + 8;
  // The 8 header bytes stay zero, which announces no block descriptors, so the page follows
  // directly. Its length byte 0x32 is 50, which with these first two bytes makes the 52 reserved.
  page[0] = 0x05;
  page[1] = 0x32;
  page[2] = 0x40 | 0x01;
  page[3] = 0x04;
  page[4] = 0x08;
  page[8] = 0x00;
  uint8_t cdb[10] = {0x55, 0x10, 0, 0, 0, 0, 0, 0, sizeof parameters, 0};
  return Run("MODE SELECT", cdb, 10, DataDirection::kToDevice, parameters, sizeof parameters);
}

ScsiResult MmcDrive::TestUnitReady() {
  const uint8_t cdb[6] = {0};
  return Run("TEST UNIT READY", cdb, 6, DataDirection::kNone, nullptr, 0);
}

ScsiResult MmcDrive::Eject() {
  // In byte 4 the load/eject bit is set and the start bit clear, which together mean eject.
  const uint8_t cdb[6] = {0x1B, 0, 0, 0, 0x02, 0};
  return Run("START STOP UNIT", cdb, 6, DataDirection::kNone, nullptr, 0);
}

}  // namespace platform::disc

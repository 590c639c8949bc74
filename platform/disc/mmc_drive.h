// What an optical drive says of itself and of its disc, through the MMC commands: INQUIRY
// (vendor, product), MODE SENSE of the capabilities page (the fastest write), GET CONFIGURATION (the current profile and the write features), READ
// DISC INFORMATION (blank or not), READ FORMAT CAPACITIES and READ CAPACITY (sectors of
// 2048 bytes). A reply shorter than its own header says, a sense key outside the SCSI
// table or a capacity of 0 leave the drive with no usable disc; nothing is read past a
// reply.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/disc/scsi_transport.h"

namespace platform::disc {

// The media numbers of the burn layer: 0-2 CD, 3-11 DVD, 12-14 HD DVD, 15-17 Blu-ray.
enum MediaNumber : int {
  kMediaCDROM = 0, kMediaCDR = 1, kMediaCDRW = 2,
  kMediaDVDROM = 3, kMediaDVDR = 4, kMediaDVDRAM = 5, kMediaDVDRWRestricted = 6, kMediaDVDRWSequential = 7,
  kMediaDVDRDualLayer = 8, kMediaDVDPlusRW = 9, kMediaDVDPlusR = 10, kMediaDVDPlusRDualLayer = 11,
  kMediaHDDVDROM = 12, kMediaHDDVDR = 13, kMediaHDDVDRAM = 14,
  kMediaBDROM = 15, kMediaBDR = 16, kMediaBDRE = 17,
  kMediaNone = 19,
};

// The media number of an MMC profile; kMediaNone for none (0) or one this layer does not know.
int MediaNumberOfProfile(uint16_t profile);
// Media written in place (no track to close) or read-only.
bool IsOverwritableMedia(int media);
bool IsReadOnlyMedia(int media);

// The text of a sense key; null for a key outside the SCSI table.
const char* SenseKeyName(uint8_t key);

struct DriveWriteFeatures {
  bool cd = false;      // track at once or mastering
  bool cdSAO = false;   // session at once (mastering)
  bool dvd = false;     // DVD-R/-RW
  bool dvdPlusR = false;
  bool dvdRAM = false;
  bool bd = false;      // BD-R/RE
  bool hdDVD = false;
};

struct DriveDescription {
  bool optical = false;   // INQUIRY answered as a CD/DVD device
  std::string vendor;     // at most 8 characters, trailing spaces trimmed
  std::string product;    // at most 40 characters, trailing spaces trimmed
  int maxWriteSpeed = 0;  // kB/s, from the capabilities page; 0 when the drive does not say
  DriveWriteFeatures writes;
  uint16_t profile = 0;
  int media = kMediaNone;
  bool blank = false;
  bool erasable = false;
  uint64_t capacitySectors = 0;
};

// The label of each command sent, before it goes ("INQUIRY", "WRITE (10)"...).
using CommandObserver = std::function<void(const char* command)>;

// One drive over its transport.
class MmcDrive {
public:
  explicit MmcDrive(ScsiTransport& transport, CommandObserver observer = nullptr)
      : transport_(transport), observer_(std::move(observer)) {}

  // INQUIRY, then the disc. False when the drive does not answer as an optical drive.
  bool Describe(DriveDescription& out);
  // The disc of a drive already known to be optical.
  void DescribeDisc(DriveDescription& out);
  // kB/s; 0 when the drive does not say.
  int MaxWriteSpeed();

  // ---- Writing ----
  ScsiResult Write10(uint32_t lba, const void* data, uint16_t sectors);
  ScsiResult Read10(uint32_t lba, void* data, uint16_t sectors);
  ScsiResult SynchronizeCache();
  // function 1: the track (number); 2: the session.
  ScsiResult CloseTrackSession(uint8_t function, uint16_t track);
  // Minimal blanking of a rewritable CD or DVD-RW.
  ScsiResult Blank();
  // The write parameters a CD needs before its first WRITE (10); DVD and BD drives take
  // their defaults.
  ScsiResult SetCdTrackAtOnce();
  ScsiResult TestUnitReady();
  ScsiResult Eject();

  ScsiResult Run(const char* label, const uint8_t* cdb, uint8_t cdbLength, DataDirection direction, void* data,
                 size_t length, unsigned timeoutMs = 30000);

private:
  ScsiTransport& transport_;
  CommandObserver observer_;
};

}  // namespace platform::disc

/*
 * Runs MmcDrive against a simulated drive loaded with recorded replies, and checks the sense
 * parser on hand-made bytes. The fault tests start from a good recording and damage one reply, so
 * a failure points to the check that reply should trip. The replies are keyed by command opcode,
 * such as 0x46 for GET CONFIGURATION.
 */
#include "platform/disc/mmc_drive.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/disc/simulated_drive.h"

namespace platform::disc {
namespace {

TEST(MmcDrive, RecordedDrivesDescribeThemselvesAndTheirDiscs) {
  struct Case {
    void (*load)(SimulatedDrive&);
    const char* vendor;
    const char* product;
    DriveWriteFeatures writes;
    uint16_t profile;
    int media;
    bool blank, erasable;
    uint64_t sectors;
    int speed;
  };
  // The writes initializers follow the field order of DriveWriteFeatures: cd, cdSAO, dvd,
  // dvdPlusR, dvdRAM, bd, hdDVD. The last disc is neither blank, erasable nor overwritable, so its
  // sectors can come only from READ CAPACITY.
  const Case cases[] = {
      {LoadDvdPlusRWriter, "HL-DT-ST", "DVDRAM GH24NSD1", {true, true, true, true, true, false, false}, 0x1B,
       kMediaDVDPlusR, true, false, 2295104, 33240},
      {LoadBdReWriterWithWrittenDisc, "PIONEER", "BD-RW   BDR-209D", {true, true, true, true, true, true, false},
       0x43, kMediaBDRE, false, true, 11826176, 35960},
      {LoadCdRwWriterWithWrittenDisc, "ASUS", "DRW-24D5MT", {true, true, true, true, false, false, false}, 0x0A,
       kMediaCDRW, false, true, 359847, 7056},
      {LoadCdRomReader, "TSSTcorp", "CD-ROM SN-124", {}, 0x08, kMediaCDROM, false, false, 333000, 0},
  };
  for (const Case& c : cases) {
    SimulatedDrive sim;
    c.load(sim);
    std::vector<std::string> sent;
    // The lambda holds sent by reference, so sent is declared before the drive and outlives it.
    MmcDrive drive(sim, [&](const char* command) { sent.push_back(command); });
    DriveDescription d;
    ASSERT_TRUE(drive.Describe(d)) << c.vendor;
    EXPECT_EQ(d.vendor, c.vendor);
    EXPECT_EQ(d.product, c.product);
    EXPECT_EQ(d.writes.cd, c.writes.cd) << c.vendor;
    EXPECT_EQ(d.writes.cdSAO, c.writes.cdSAO) << c.vendor;
    EXPECT_EQ(d.writes.dvd, c.writes.dvd) << c.vendor;
    EXPECT_EQ(d.writes.dvdPlusR, c.writes.dvdPlusR) << c.vendor;
    EXPECT_EQ(d.writes.dvdRAM, c.writes.dvdRAM) << c.vendor;
    EXPECT_EQ(d.writes.bd, c.writes.bd) << c.vendor;
    EXPECT_EQ(d.writes.hdDVD, c.writes.hdDVD) << c.vendor;
    EXPECT_EQ(d.profile, c.profile);
    EXPECT_EQ(d.media, c.media) << c.vendor;
    EXPECT_EQ(d.blank, c.blank) << c.vendor;
    EXPECT_EQ(d.erasable, c.erasable) << c.vendor;
    EXPECT_EQ(d.capacitySectors, c.sectors) << c.vendor;
    EXPECT_EQ(d.maxWriteSpeed, c.speed) << c.vendor;
    // Comparing the whole list fixes the order as well, and catches a command that is added,
    // dropped or sent twice.
    EXPECT_EQ(sent, (std::vector<std::string>{"INQUIRY", "MODE SENSE", "GET CONFIGURATION", "READ DISC INFORMATION",
                                               "READ FORMAT CAPACITIES", "READ CAPACITY"}));
    // Describing sends nothing that could change the disc.
    for (const LoggedCommand& command : sim.Log()) EXPECT_NE(command.Opcode(), 0x2A);
  }
}

TEST(MmcDrive, ProfilesMapToMediaNumbers) {
  // Plain numbers stand here instead of the enum names, so renumbering MediaNumber fails the test.
  // 19 is kMediaNone, expected for no profile and for unknown ones.
  const std::pair<uint16_t, int> table[] = {
      {0x08, 0},  {0x09, 1},  {0x0A, 2},  {0x10, 3},  {0x11, 4},  {0x12, 5},  {0x13, 6},  {0x14, 7},
      {0x15, 8},  {0x16, 8},  {0x1A, 9},  {0x1B, 10}, {0x2B, 11}, {0x50, 12}, {0x51, 13}, {0x52, 14},
      {0x40, 15}, {0x41, 16}, {0x42, 16}, {0x43, 17}, {0x00, 19}, {0x02, 19}, {0xFFFF, 19}};
  for (auto [profile, media] : table) EXPECT_EQ(MediaNumberOfProfile(profile), media) << profile;
}

// Each fault on the DVD+R writer leaves the drive described but with no usable disc.
TEST(MmcDrive, BadRepliesLeaveNoUsableDisc) {
  auto shortenBy = [](uint8_t opcode, size_t cut) {
    // Only the data shrinks; the length field inside it keeps its old value, which is the mismatch
    // CutShort looks for.
    return [=](SimulatedDrive& d) { d.replies[opcode].data.resize(d.replies[opcode].data.size() - cut); };
  };
  auto sense = [](uint8_t opcode, uint8_t key, uint8_t asc) {
    // The whole reply is replaced: no data, just a sense with the given key and additional code.
    return [=](SimulatedDrive& d) { d.replies[opcode] = SimulatedReply{{}, true, key, asc, 0}; };
  };
  const std::pair<const char*, std::function<void(SimulatedDrive&)>> faults[] = {
      {"configuration shorter than its header", shortenBy(0x46, 6)},
      {"a feature running past the reply",
       [](SimulatedDrive& d) {
         // The last byte is that feature's length, so 40 puts its end beyond the reply and the
         // feature loop returns.
         auto& v = d.replies[0x46].data;
         v[v.size() - 1] = 40;  // the last feature claims a body
       }},
      {"configuration of 5 bytes", [](SimulatedDrive& d) { d.replies[0x46].data.resize(5); }},
      {"disc information shorter than its header", shortenBy(0x51, 10)},
      {"format capacities shorter than their header", shortenBy(0x23, 4)},
      {"read capacity of 4 bytes", [](SimulatedDrive& d) { d.replies[0x25].data.resize(4); }},
      {"a vendor sense key", sense(0x51, 0x09, 0x00)},
      {"a reserved sense key", sense(0x23, 0x0F, 0x00)},
      {"medium not present", sense(0x46, 0x02, 0x3A)},
      {"capacity 0",
       [](SimulatedDrive& d) {
         // Bytes 4 to 7 are the sector count. With it at 0 the blank disc falls back to the
         // recorded size, which must be 0 too for the disc to be dropped.
         for (int i = 4; i < 8; ++i) d.replies[0x23].data[i] = 0;
       }},
      {"profile 0 (no disc)",
       [](SimulatedDrive& d) { d.replies[0x46].data[7] = 0; }},
  };
  for (const auto& [name, fault] : faults) {
    SimulatedDrive sim;
    // Each fault gets a freshly loaded drive, so damage does not add up from one case to the next.
    LoadDvdPlusRWriter(sim);
    fault(sim);
    MmcDrive drive(sim);
    DriveDescription d;
    // INQUIRY is left intact in every case, so Describe still succeeds and the vendor is known.
    ASSERT_TRUE(drive.Describe(d)) << name;
    EXPECT_EQ(d.vendor, "HL-DT-ST") << name;
    EXPECT_EQ(d.media, kMediaNone) << name;
    EXPECT_EQ(d.capacitySectors, 0u) << name;
    EXPECT_FALSE(d.blank) << name;
  }
}

TEST(MmcDrive, OnlyOpticalDevicesAnswerAsDrives) {
  SimulatedDrive disk;
  LoadDvdPlusRWriter(disk);
  // The low five bits of this byte are the device type, and Describe accepts only 5.
  disk.replies[0x12].data[0] = 0x00;  // a direct-access disk
  DriveDescription d;
  EXPECT_FALSE(MmcDrive(disk).Describe(d));
  SimulatedDrive cut;
  LoadDvdPlusRWriter(cut);
  // 20 bytes end inside the product field, below the 32 that Describe requires.
  cut.replies[0x12].data.resize(20);
  EXPECT_FALSE(MmcDrive(cut).Describe(d));
}

TEST(ScsiSense, FixedAndDescriptorFormsAndNothingPastTheData) {
  ScsiResult r;
  // The fixed form, 0x70, has the key in byte 2, the additional code in byte 12 and its qualifier
  // in byte 13.
  uint8_t fixed[18] = {0x70, 0, 0x02, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x3A, 0x01};
  ASSERT_TRUE(ParseSense(fixed, sizeof fixed, r));
  EXPECT_EQ(r.senseKey, 0x02);
  EXPECT_EQ(r.asc, 0x3A);
  EXPECT_EQ(r.ascq, 0x01);
  // The descriptor form, 0x72, packs key, code and qualifier into bytes 1 to 3.
  uint8_t descriptor[8] = {0x72, 0x03, 0x0C, 0x00};
  ASSERT_TRUE(ParseSense(descriptor, sizeof descriptor, r));
  EXPECT_EQ(r.senseKey, 0x03);
  EXPECT_EQ(r.asc, 0x0C);
  // Each length stops one byte before the qualifier, so both forms must be refused rather than
  // read past the given size.
  EXPECT_FALSE(ParseSense(fixed, 13, r));
  EXPECT_FALSE(ParseSense(descriptor, 3, r));
  // 0x7F is neither the fixed nor the descriptor response code.
  uint8_t other[18] = {0x7F};
  EXPECT_FALSE(ParseSense(other, sizeof other, r));
  EXPECT_EQ(SenseKeyName(0x09), nullptr);
  EXPECT_STREQ(SenseKeyName(0x02), "NOT READY");
}

}  // namespace
}  // namespace platform::disc

/*
 * Runs the writer and the verifier against a simulated drive and judges them by the commands it
 * logged and the data it kept. The cases cover a complete burn with closing and verifying, the
 * splitting of long streams, and a failure partway through. Each test loads a drive profile before
 * sending commands.
 */
#include "platform/disc/track_writer.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/disc/simulated_drive.h"

namespace platform::disc {
namespace {

std::vector<uint8_t> Sectors(size_t count) {
  std::vector<uint8_t> data(count * 2048);
  // i * 7 repeats every 256 bytes, which would make all sectors alike. Adding the sector number
  // sets neighbours apart, so a sector written to the wrong place shows: sector 0 starts with 0,
  // sector 1 with 1.
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t(i * 7 + i / 2048);
  return data;
}

TEST(TrackWriter, ThreeSectorsGoInOneTrackThatIsClosedVerifiedAndEjected) {
  SimulatedDrive sim;
  LoadDvdPlusRWriter(sim);
  MmcDrive drive(sim);
  std::vector<uint8_t> image = Sectors(3);
  TrackWriter writer(drive);
  ASSERT_TRUE(writer.Write(image.data(), 3).Good());
  ASSERT_TRUE(writer.Finish(true).Good());
  TrackVerifier verifier(drive);
  // Starts out true so that the check below proves Compare cleared it.
  bool differs = true;
  ASSERT_TRUE(verifier.Compare(image.data(), 3, differs).Good());
  EXPECT_FALSE(differs);
  ASSERT_TRUE(drive.Eject().Good());

  std::vector<LoggedCommand> log = sim.Log();
  // One write, one flush, two closes, one read and the eject.
  ASSERT_EQ(log.size(), 6u);
  // WRITE (10): LBA 0, 3 sectors, 3 x 2048 bytes out
  EXPECT_EQ(log[0].Opcode(), 0x2A);
  EXPECT_EQ(log[0].cdbLength, 10);
  EXPECT_EQ(log[0].Be32At(2), 0u);
  EXPECT_EQ(log[0].Be16At(7), 3u);
  EXPECT_EQ(log[0].length, 3u * 2048);
  EXPECT_EQ(log[1].Opcode(), 0x35);  // SYNCHRONIZE CACHE
  // CLOSE TRACK of track 1, then CLOSE SESSION
  EXPECT_EQ(log[2].Opcode(), 0x5B);
  EXPECT_EQ(log[2].cdb[2] & 7, 1);
  EXPECT_EQ(log[2].Be16At(4), 1u);
  EXPECT_EQ(log[3].Opcode(), 0x5B);
  EXPECT_EQ(log[3].cdb[2] & 7, 2);
  // READ (10) of the same sectors
  EXPECT_EQ(log[4].Opcode(), 0x28);
  EXPECT_EQ(log[4].Be32At(2), 0u);
  EXPECT_EQ(log[4].Be16At(7), 3u);
  // START STOP UNIT: load/eject set, start clear
  EXPECT_EQ(log[5].Opcode(), 0x1B);
  EXPECT_EQ(log[5].cdb[4] & 3, 2);
  EXPECT_EQ(sim.Medium(), image);
}

TEST(TrackWriter, LongStreamsSplitIntoCommandsOfThirtyTwoSectorsInOrder) {
  SimulatedDrive sim;
  LoadBdReWriterWithWrittenDisc(sim);
  MmcDrive drive(sim);
  std::vector<uint8_t> image = Sectors(70);
  TrackWriter writer(drive);
  ASSERT_TRUE(writer.Write(image.data(), 40).Good());
  ASSERT_TRUE(writer.Write(image.data() + 40 * 2048, 30).Good());
  ASSERT_TRUE(writer.Finish(false).Good());
  std::vector<std::pair<uint32_t, uint16_t>> writes;
  for (const LoggedCommand& c : sim.Log())
    if (c.Opcode() == 0x2A) writes.emplace_back(c.Be32At(2), c.Be16At(7));
  // Commands are split within each call and not merged across calls: 40 sectors go as 32 and 8,
  // then the 30 of the second call fit in one command at address 40.
  EXPECT_EQ(writes, (std::vector<std::pair<uint32_t, uint16_t>>{{0, 32}, {32, 8}, {40, 30}}));
  EXPECT_EQ(sim.Log().back().Opcode(), 0x35);  // overwritable: no track to close
  EXPECT_EQ(sim.Medium(), image);
  // a changed sector is found
  image[69 * 2048 + 5] ^= 1;
  TrackVerifier verifier(drive);
  bool differs = false;
  // The reads cover 32, 32 and 6 sectors, so the changed byte in sector 69 is met only in the
  // third, after two that match.
  verifier.Compare(image.data(), 70, differs);
  EXPECT_TRUE(differs);
}

TEST(TrackWriter, TheDiscTakenOutMidBurnStopsWithItsSense) {
  SimulatedDrive sim;
  LoadDvdPlusRWriter(sim);
  // The 64 sectors need two commands: the first is taken and the second fails. Its sense code is
  // 0x3A and not 0x04, so it is not retried, and the writer's count stays at 32.
  sim.failAfterWrites = 1;
  sim.failure = SimulatedReply{{}, true, 0x02, 0x3A, 0x00};
  MmcDrive drive(sim);
  std::vector<uint8_t> image = Sectors(64);
  TrackWriter writer(drive);
  ScsiResult r = writer.Write(image.data(), 64);
  EXPECT_TRUE(r.Sense(0x02, 0x3A));
  EXPECT_EQ(writer.SectorsWritten(), 32u);
}

}  // namespace
}  // namespace platform::disc

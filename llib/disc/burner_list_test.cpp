/*
 * Runs the burner search without a dialog, on simulated drives, on the real system and on a
 * directory that plays /dev, and checks the list, the error text and the listener flag. Where
 * drives are simulated, an LBurnerDrivesOverride makes Process see them, so it has to be alive
 * when Process runs. One test searches in a child process, because the change of user it needs
 * could not be undone in the test program.
 */
#include "llib/disc/burner_list.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "llib/disc/burner_test_support.h"
#include "llib/disc/simulated_burner_drives.h"
#include "llib/gui/disk_event_listener.h"
#include "testsupport/test_support.h"

namespace pd = platform::disc;

namespace {

// Notes whether the disk listener was quiet at each command.
class WatchedDrive : public pd::SimulatedDrive {
public:
  pd::ScsiResult Execute(const pd::ScsiCommand& command) override {
    // Once true it stays true, so a single command sent while the listener is on fails the test.
    if (LDiskEventListener::bDiskEventEnabled) heardWhileListing = true;
    return SimulatedDrive::Execute(command);
  }
  bool heardWhileListing = false;
};

TEST(ProcessFindBurners, EachDriveIsListedWithWhatItWritesItsNamesAndItsDisc) {
  WatchedDrive dvd, bd, cd;
  pd::LoadDvdPlusRWriter(dvd);
  pd::LoadBdReWriterWithWrittenDisc(bd);
  pd::LoadCdRomReader(cd);
  LSimulatedBurnerDrives drives;
  // The numbers have gaps, so a record's index differs from its drive number: drive 5 ends up at
  // index 2.
  drives.Add(0, dvd);
  drives.Add(2, bd);
  drives.Add(5, cd);
  LBurnerDrivesOverride use(drives);
  ProcessFindBurners list;
  RecordingProcess process;
  ASSERT_EQ(Process(process, list), kLProcessCompleted);
  EXPECT_EQ(process.status0, "Scanning Available Drives");
  EXPECT_EQ(process.status1, "Please Wait...");
  ASSERT_EQ(list.GetCount(), 3);
  const LBurnerRecord& a = list.GetBurner(0);
  EXPECT_EQ(a.driveNumber, 0);
  // Eight characters and the null fill the 9 bytes of vendorName exactly, so nothing is cut.
  EXPECT_STREQ(a.vendorName, "HL-DT-ST");
  EXPECT_STREQ(a.productName, "DVDRAM GH24NSD1");
  EXPECT_TRUE(a.canWriteCD && a.canWriteCDSAO && a.canWriteDVD && a.canWriteDVDPlusR && a.canWriteDVDRAM);
  EXPECT_FALSE(a.canWriteBD || a.canWriteHDDVD);
  EXPECT_EQ(a.maxWriteSpeed, 33240);
  EXPECT_EQ(a.mediaType, 10);
  EXPECT_TRUE(a.mediaBlank);
  // 2295104 sectors of 2048 bytes are 4700372992 bytes.
  EXPECT_EQ(a.mediaSectors, 2295104u);
  const LBurnerRecord* b = list.FindDrive(2);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->canWriteBD);
  EXPECT_EQ(b->mediaType, 17);
  EXPECT_FALSE(b->mediaBlank);
  EXPECT_TRUE(b->mediaErasable);
  const LBurnerRecord* c = list.FindDrive(5);
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->canWriteCD || c->canWriteDVD || c->canWriteDVDPlusR || c->canWriteBD);
  // The drive's own answer of 0 replaces the record's default of 19.
  EXPECT_EQ(c->mediaType, 0);
  EXPECT_EQ(list.FindDrive(1), nullptr);
  for (WatchedDrive* d : {&dvd, &bd, &cd}) EXPECT_FALSE(d->heardWhileListing);
  EXPECT_TRUE(LDiskEventListener::bDiskEventEnabled);
}

TEST(ProcessFindBurners, NoDriveOrNoDriveThatOpensFailsAndTheListenerHearsAgain) {
  {
    // With no drive numbers at all the search fails early and leaves the error text empty.
    LSimulatedBurnerDrives none;
    LBurnerDrivesOverride use(none);
    ProcessFindBurners list;
    RecordingProcess process;
    EXPECT_EQ(Process(process, list), kLProcessFailed);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(process.error, "");
    EXPECT_TRUE(LDiskEventListener::bDiskEventEnabled);
  }
  {
    pd::SimulatedDrive dvd;
    pd::LoadDvdPlusRWriter(dvd);
    LSimulatedBurnerDrives locked;
    locked.Add(1, dvd);
    // The drive is listed but refuses to open. As no other drive is found, its error text is
    // passed on and its path becomes the denied device.
    locked.SetOpenError(1, EACCES);
    LBurnerDrivesOverride use(locked);
    ProcessFindBurners list;
    RecordingProcess process;
    EXPECT_EQ(Process(process, list), kLProcessFailed);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetDeniedDevice(), "/dev/sr1");
    EXPECT_EQ(process.error,
              "Cannot open the disc drive /dev/sr1: permission denied. Your user needs to be in the group that owns it.");
    EXPECT_TRUE(LDiskEventListener::bDiskEventEnabled);
  }
}

// This machine has no drive: the system lists none.
TEST(ProcessFindBurners, TheSystemWithoutDrivesListsNone) {
  if (std::filesystem::exists("/dev/sr0")) GTEST_SKIP() << "this machine has a drive";
  ProcessFindBurners list;
  RecordingProcess process;
  EXPECT_EQ(Process(process, list), kLProcessFailed);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(LDiskEventListener::bDiskEventEnabled);
}

// A device node the user may not open, as a drive owned by a group the user is not in.
TEST(ProcessFindBurners, ADriveWithoutPermissionSaysSo) {
  char base[] = "/tmp/qm_burners.XXXXXX";
  ASSERT_NE(mkdtemp(base), nullptr);
  // mkdtemp makes a directory that only its owner may enter; another user must be able to pass
  // through it, so that the refusal comes from the node itself.
  chmod(base, 0755);
  std::string dev = base;
  qmtest::WriteFile(dev + "/sr0", "");
  chmod((dev + "/sr0").c_str(), 0600);
  pid_t child = fork();
  if (child == 0) {
    // the test runs as root, who may open anything: the search runs as nobody
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(9);
    std::unique_ptr<LBurnerDrives> system = LMakeSystemBurnerDrives(dev);
    LBurnerDrivesOverride use(*system);
    ProcessFindBurners list;
    RecordingProcess process;
    LProcessResult result = Process(process, list);
    std::string expected = "Cannot open the disc drive " + dev +
                           "/sr0: permission denied. Your user needs to be in the group that owns it.";
    // The child's outcome reaches the parent only as an exit code: 0 when all three checks hold, 1
    // when one does not, 9 when the user could not be changed. _exit ends the child at once, so it
    // does not go on to run the remaining tests.
    _exit(result == kLProcessFailed && process.error == expected && LDiskEventListener::bDiskEventEnabled ? 0 : 1);
  }
  int status = 0;
  // The child has to be finished before the directory it searches is removed.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  std::filesystem::remove_all(base);
}

TEST(LMapDriveNumberToString, DrivesZeroToSevenNameTheirDevicesAndNothingElseDoes) {
  // 7 and 8 are the two sides of the limit; 255 is the image file's number.
  const std::pair<int, const char*> table[] = {{0, "/dev/sr0"}, {7, "/dev/sr7"}, {-1, ""},
                                               {8, ""},         {255, ""},        {100000, ""}};
  for (auto [number, text] : table) {
    // Starts as "x", so the empty cases prove that out is overwritten even when the result is
    // false.
    char out[260] = "x";
    EXPECT_EQ(LMapDriveNumberToString(number, out), *text != '\0') << number;
    EXPECT_STREQ(out, text) << number;
  }
}

}  // namespace

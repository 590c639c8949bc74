// Burning a data disc to a drive simulated in memory (this machine has no drive).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "llib/disc/burn_data_disk.h"
#include "llib/disc/burner_test_support.h"
#include "llib/disc/simulated_burner_drives.h"
#include "testsupport/test_support.h"

namespace pd = platform::disc;

namespace {

// Runs whole burns through LBurnDataDisk and checks three things: the result the user sees, the
// commands the simulated drive logged and the bytes left on its medium. Each test loads a drive,
// registers it under a number and puts the simulated set in force with an override before burning,
// since the burn code asks for the current drives by itself.
class DriveBurnTest : public testing::Test {
protected:
  // A subfolder and a file name with a space and mixed case give the image something to get wrong.
  // The movie's 300000 bytes need 147 sectors of 2048 bytes, which the test with a disc too small
  // relies on.
  void SetUp() override {
    root_ = dir_.file("tree");
    std::filesystem::create_directories(root_ + "/Extras");
    qmtest::WriteFile(root_ + "/My Movie.mp4", qmtest::RandomBytes(300000, 7));
    qmtest::WriteFile(root_ + "/Extras/notes.txt", "chapter list\n");
  }

  // The job over the tree on drive 0, verifying and ejecting.
  LProcessResult Burn(int project, int& code, std::string& error, bool erase = true) {
    // The tree and job are built anew on each call, so a test can burn twice, first refused and
    // then allowed, with nothing carried over but the state of the drive.
    LAbstractFileSystem tree("Holiday");
    EXPECT_TRUE(LBurnFileAddFolderContent(tree.GetRoot(), root_.c_str()));
    LBurnDataDisk job(tree, "", project);
    job.SetDrive(0);
    job.SetEraseDisc(erase);
    job.SetVerify(true);
    job.SetEject(true);
    RecordingProcess process;
    LProcessResult result = Process(process, job);
    // Both are taken from the finished job and process, because these are gone once the helper
    // returns.
    code = job.GetBurnErrorCode();
    error = process.error;
    return result;
  }

  // The disc as a file, read by isoinfo: its label and the movie's bytes.
  void ExpectReadsBack(const std::vector<uint8_t>& medium) {
    // An independent reader checks the image, so an error common to the writer and the verifying
    // pass would still show.
    ASSERT_TRUE(qmtest::RequireTool("isoinfo"));
    std::string dump = dir_.file("medium.iso");
    qmtest::WriteFile(dump, std::string(medium.begin(), medium.end()));
    auto d = qmtest::RunTool({"isoinfo", "-d", "-i", dump});
    // The tree is named "Holiday"; the label in the volume descriptor is in capitals.
    EXPECT_NE(d.out.find("Volume id: HOLIDAY"), std::string::npos) << d.out;
    // Read through the Joliet names, which keep the space and the case of the original file name.
    auto x = qmtest::RunTool({"isoinfo", "-J", "-x", "/My Movie.mp4", "-i", dump});
    EXPECT_TRUE(x.out == qmtest::ReadFile(root_ + "/My Movie.mp4"));
  }

  // Burns the same tree to an image file, to give the size the drive's medium should have. It is
  // made from a tree of its own, and the callers compare lengths, not bytes.
  std::string ImageFile(int project) {
    LAbstractFileSystem tree("Holiday");
    EXPECT_TRUE(LBurnFileAddFolderContent(tree.GetRoot(), root_.c_str()));
    std::string image = dir_.file("disc.iso");
    LBurnDataDisk job(tree, image.c_str(), project);
    RecordingProcess process;
    EXPECT_EQ(Process(process, job), kLProcessCompleted);
    return qmtest::ReadFile(image);
  }

  // Runs of the same command shrink to one entry, so the expected list does not depend on how many
  // writes or reads the image takes: 2A 2A 2A 35 becomes 2A 35. A command that comes back after
  // another one is listed again.
  static std::vector<uint8_t> Opcodes(const pd::SimulatedDrive& drive) {
    std::vector<uint8_t> codes;
    for (const pd::LoggedCommand& c : drive.Log())
      if (codes.empty() || codes.back() != c.Opcode()) codes.push_back(c.Opcode());
    return codes;
  }

  qmtest::TempDir dir_;
  std::string root_;
  LSimulatedBurnerDrives drives_;
};

TEST_F(DriveBurnTest, TheImageStreamGoesToABlankDiscWhichIsClosedVerifiedAndEjected) {
  pd::SimulatedDrive dvd;
  pd::LoadDvdPlusRWriter(dvd);
  drives_.Add(0, dvd);
  // Has to stand before the burn and live through it; drives_ and the simulated drive must outlive
  // it in turn.
  LBurnerDrivesOverride use(drives_);
  int code = -1;
  std::string error;
  ASSERT_EQ(Burn(kLBurnProjectDataDVD, code, error), kLProcessCompleted) << error;
  EXPECT_EQ(code, kLBurnErrorNone);
  std::vector<uint8_t> medium = dvd.Medium();
  // Equal lengths show that the drive got the whole image and nothing after it.
  EXPECT_EQ(medium.size(), ImageFile(kLBurnProjectDataDVD).size());
  ExpectReadsBack(medium);
  // the look at the disc, then the writing: one track written, flushed, closed, read back, ejected
  EXPECT_EQ(Opcodes(dvd), (std::vector<uint8_t>{0x12, 0x5A, 0x46, 0x51, 0x23, 0x25, 0x2A, 0x35, 0x5B, 0x28, 0x1B}));
  // Exactly one shared look and one exclusive open, in that order; the verifying pass reuses the
  // exclusive one.
  EXPECT_EQ(drives_.Opens(), (std::vector<pd::DriveOpenMode>{pd::DriveOpenMode::kProbe,
                                                             pd::DriveOpenMode::kExclusiveWrite}));
}

// The same disc is burned twice, first without leave to erase and then with it. The first attempt
// must leave it untouched, and the second must write over the old data.
TEST_F(DriveBurnTest, AWrittenRewritableDiscIsOverwrittenOnlyWhenErasingIsAllowed) {
  pd::SimulatedDrive bd;
  pd::LoadBdReWriterWithWrittenDisc(bd);
  drives_.Add(0, bd);
  LBurnerDrivesOverride use(drives_);
  int code = -1;
  std::string error;
  EXPECT_EQ(Burn(kLBurnProjectDataBluray, code, error, false), kLProcessFailed);
  EXPECT_EQ(code, kLBurnErrorDiscNotBlank);
  EXPECT_EQ(error, "The disc you have inserted contains data. Please insert a blank disc.");
  // The error alone would not prove that the old data survived; the count of written sectors does.
  EXPECT_EQ(bd.SectorsWritten(), 0u);
  ASSERT_EQ(Burn(kLBurnProjectDataBluray, code, error, true), kLProcessCompleted) << error;
  std::vector<uint8_t> medium = bd.Medium();
  EXPECT_EQ(medium.size(), ImageFile(kLBurnProjectDataBluray).size());
  ExpectReadsBack(medium);
  // The log covers both attempts, so neither of them may have closed a track or blanked the disc.
  for (uint8_t opcode : Opcodes(bd)) {
    EXPECT_NE(opcode, 0x5B) << "a rewritable disc has no track to close";
    EXPECT_NE(opcode, 0xA1) << "overwritten in place, not blanked";
  }
}

// The counterpart for a disc that cannot be overwritten in place: with permission it is blanked as
// a whole before the first write.
TEST_F(DriveBurnTest, AWrittenCdRwIsBlankedFirstOnlyWhenErasingIsAllowed) {
  pd::SimulatedDrive cd;
  pd::LoadCdRwWriterWithWrittenDisc(cd);
  drives_.Add(0, cd);
  LBurnerDrivesOverride use(drives_);
  int code = -1;
  std::string error;
  EXPECT_EQ(Burn(kLBurnProjectDataCD, code, error, false), kLProcessFailed);
  EXPECT_EQ(code, kLBurnErrorDiscNotBlank);
  EXPECT_EQ(cd.SectorsWritten(), 0u);
  ASSERT_EQ(Burn(kLBurnProjectDataCD, code, error, true), kLProcessCompleted) << error;
  // blanked, the CD's write parameters set, then the one track written and closed
  std::vector<uint8_t> writing = Opcodes(cd);
  // Cuts off the refused attempt and the second look at the disc, leaving the log from the
  // blanking on. If no blanking was logged, everything is cut and the comparison below fails.
  writing.erase(writing.begin(), std::find(writing.begin(), writing.end(), 0xA1));
  EXPECT_EQ(writing, (std::vector<uint8_t>{0xA1, 0x55, 0x2A, 0x35, 0x5B, 0x28, 0x1B}));
  ExpectReadsBack(cd.Medium());
}

// Each case ends in the checks made on the shared look, one for each reason to refuse: wrong kind
// of disc, no disc, too little room.
TEST_F(DriveBurnTest, DiscsThatCannotTakeTheProjectStopBeforeAnythingIsWritten) {
  struct Case {
    const char* name;
    void (*load)(pd::SimulatedDrive&);
    int project;
    int code;
    const char* error;
  };
  // A case either uses a ready-made drive as it is or loads a good writer and then changes one
  // reply, so that only this reply can cause the refusal.
  const Case cases[] = {
      {"a DVD project on a BD-RE", pd::LoadBdReWriterWithWrittenDisc, kLBurnProjectDataDVD, kLBurnErrorWrongDisc,
       "The disc type being burned is a ISO+Joliet DVD and you have loaded a BD-RE. Please insert an appropriate disc."},
      {"a pressed CD", pd::LoadCdRomReader, kLBurnProjectDataCD, kLBurnErrorWrongDisc,
       "The disc type being burned is a ISO+Joliet CD and you have loaded a CD-ROM. Please insert an appropriate disc."},
      {"no disc",
       [](pd::SimulatedDrive& d) {
         pd::LoadDvdPlusRWriter(d);
         d.replies[0x46] = pd::SimulatedReply{{}, true, 0x02, 0x3A, 0x00};
       },
       kLBurnProjectDataDVD, kLBurnErrorNoDisc, "You have no disc in the drive. Please insert a disc."},
      {"a disc too small",
       [](pd::SimulatedDrive& d) {
         pd::LoadDvdPlusRWriter(d);
         // The four bytes are one number, highest byte first: 0, 0, 0, 100 is 100 sectors. The
         // movie alone needs 147, so the image cannot fit.
         d.replies[0x23].data[4] = 0;  // 100 sectors
         d.replies[0x23].data[5] = 0;
         d.replies[0x23].data[6] = 0;
         d.replies[0x23].data[7] = 100;
       },
       kLBurnProjectDataDVD, kLBurnErrorDoesNotFit, "The files do not fit on the disc."},
  };
  for (const Case& c : cases) {
    pd::SimulatedDrive drive;
    c.load(drive);
    // A separate set for each case keeps the list of opens from adding up across the loop.
    LSimulatedBurnerDrives drives;
    drives.Add(0, drive);
    LBurnerDrivesOverride use(drives);
    int code = -1;
    std::string error;
    EXPECT_EQ(Burn(c.project, code, error), kLProcessFailed) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(error, c.error) << c.name;
    EXPECT_EQ(drive.SectorsWritten(), 0u) << c.name;
    // The single open is the shared look; a second would mean that the drive had been taken for
    // writing in spite of the refusal.
    EXPECT_EQ(drives.Opens().size(), 1u) << c.name << ": never opened for writing";
  }
}

// The first two replies match what ErrorOfWrite counts as a disc that is gone or changed; the
// third matches none of its patterns and falls through to the general write error.
TEST_F(DriveBurnTest, ADiscTakenOutOrAWriteErrorMidBurnStopsWithItsBurnError) {
  const std::pair<pd::SimulatedReply, int> faults[] = {
      {{{}, true, 0x02, 0x3A, 0x00}, kLBurnErrorDiscRemoved},
      {{{}, true, 0x06, 0x28, 0x00}, kLBurnErrorDiscRemoved},
      {{{}, true, 0x03, 0x0C, 0x00}, kLBurnErrorWriteFailed},
  };
  for (const auto& [sense, expected] : faults) {
    pd::SimulatedDrive dvd;
    pd::LoadDvdPlusRWriter(dvd);
    // Two writes get through before the fault, so the burn breaks in the middle; together they are
    // the 64 sectors expected below.
    dvd.failAfterWrites = 2;
    dvd.failure = sense;
    LSimulatedBurnerDrives drives;
    drives.Add(0, dvd);
    LBurnerDrivesOverride use(drives);
    int code = -1;
    std::string error;
    EXPECT_EQ(Burn(kLBurnProjectDataDVD, code, error), kLProcessFailed);
    EXPECT_EQ(code, expected);
    // These failures pass no text of their own to Fail(), so the message is the standard one for
    // the code.
    EXPECT_EQ(error, GetBurnErrorMessage(expected));
    EXPECT_EQ(dvd.SectorsWritten(), 64u);
    // Burn() asks for ejecting, so the last command would be 0x1B if a failure went on to the end
    // of the burn.
    EXPECT_NE(dvd.Log().back().Opcode(), 0x1B) << "a failed disc is not ejected as if done";
  }
}

TEST_F(DriveBurnTest, TheDesktopsMountIsReleasedBeforeTheExclusiveOpen) {
  pd::SimulatedDrive dvd;
  pd::LoadDvdPlusRWriter(dvd);
  drives_.Add(0, dvd);
  // One line for the system's disk and one for the drive, to show that only the drive's mount is
  // released. In a mount table a space in a path is written as \040, and the doubled backslash
  // puts exactly that into the string.
  drives_.SetMountTable("/dev/vda / ext4 rw 0 0\n/dev/sr0 /media/user/OLD\\040DISC iso9660 ro,nosuid 0 0\n");
  LBurnerDrivesOverride use(drives_);
  int code = -1;
  std::string error;
  // the simulated drive refuses an exclusive open while a mount of it is in the table
  ASSERT_EQ(Burn(kLBurnProjectDataDVD, code, error), kLProcessCompleted) << error;
  // One mount, one release; a second would mean that the table was not read again after the first.
  EXPECT_EQ(drives_.ReleaseCount(), 1);
  EXPECT_EQ(drives_.MountTable(), "/dev/vda / ext4 rw 0 0\n");
}

// Failures of the drive and not of the disc: the disc loaded is blank and suitable in each case,
// so the refusal can come only from getting hold of the drive.
TEST_F(DriveBurnTest, ADriveThatCannotBeHadStopsWithItsReason) {
  struct Case {
    const char* name;
    void (*set)(LSimulatedBurnerDrives&);
    int drive;
    int code;
    const char* error;
  };
  const Case cases[] = {
      {"a mount that stays", [](LSimulatedBurnerDrives& d) {
         // The mount is there and its release is refused, so the burn stops between the shared
         // look and the exclusive open, with the same text as a busy drive.
         d.SetMountTable("/dev/sr0 /media/user/DISC udf ro 0 0\n");
         d.SetReleaseRefused(true);
       }, 0, kLBurnErrorDriveBusy, "The disc drive /dev/sr0 is in use by another program."},
      {"another program", [](LSimulatedBurnerDrives& d) { d.SetOpenError(0, EBUSY, true); }, 0, kLBurnErrorDriveBusy,
       "The disc drive /dev/sr0 is in use by another program."},
      {"no permission", [](LSimulatedBurnerDrives& d) { d.SetOpenError(0, EACCES); }, 0, kLBurnErrorPermissionDenied,
       "Cannot open the disc drive /dev/sr0: permission denied. Your user needs to be in the group that owns it."},
      {"the image file's number", [](LSimulatedBurnerDrives&) {}, 255, kLBurnErrorNoDrive,
       "No disc burner is available."},
  };
  for (const Case& c : cases) {
    pd::SimulatedDrive dvd;
    pd::LoadDvdPlusRWriter(dvd);
    LSimulatedBurnerDrives drives;
    drives.Add(0, dvd);
    c.set(drives);
    LBurnerDrivesOverride use(drives);
    // The job is built here and not through Burn(), which fixes the drive number at 0, while the
    // last case needs 255.
    LAbstractFileSystem tree("Holiday");
    ASSERT_TRUE(LBurnFileAddFolderContent(tree.GetRoot(), root_.c_str()));
    LBurnDataDisk job(tree, "", kLBurnProjectDataDVD);
    job.SetDrive(c.drive);
    RecordingProcess process;
    EXPECT_EQ(Process(process, job), kLProcessFailed) << c.name;
    EXPECT_EQ(job.GetBurnErrorCode(), c.code) << c.name;
    EXPECT_EQ(process.error, c.error) << c.name;
    // In no case may a sector have reached the disc, whichever of the steps failed.
    EXPECT_EQ(dvd.SectorsWritten(), 0u) << c.name;
  }
}

}  // namespace

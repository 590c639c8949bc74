// The burner search as the disc panels run it: under the modal progress dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "llib/disc/burn_data_disk.h"
#include "llib/disc/burner_list.h"
#include "llib/disc/burner_test_support.h"
#include "llib/disc/simulated_burner_drives.h"
#include "llib/gui/application.h"
#include "llib/gui/disk_event_listener.h"
#include "llib/gui/progress_dialog.h"
#include "llib/gui/test_control_window.h"
#include "testsupport/test_support.h"

namespace pd = platform::disc;

namespace {

// Gives each test an open main window to be the dialog's parent; it is destroyed before the base
// class tears down.
class BurnerListDialogTest : public qmtest::ModalWindowTest {
protected:
  void SetUp() override {
    ModalWindowTest::SetUp();
    ASSERT_TRUE(main_.Open(700, 500));
  }
  void TearDown() override {
    main_.DestroyCommon();
    ModalWindowTest::TearDown();
  }
  qmtest::RecordingWindow main_;
};

// Looks at the front window at each command the search sends.
class WatchedDrive : public pd::SimulatedDrive {
public:
  // The texts are copied during the search because the dialog is gone by the time the test can
  // check them. With no progress dialog in front the cast gives null and the last texts stay.
  pd::ScsiResult Execute(const pd::ScsiCommand& command) override {
    if (auto* dialog = dynamic_cast<LProgressDialog*>(LWindow::GetThisProperty(LApplication::GetFrontMostModalWindow()))) {
      char text[260];
      dialog->GetCaption(text, sizeof text);
      caption = text;
      dialog->GetStaticText(101, text, sizeof text);
      status0 = text;
      dialog->GetStaticText(102, text, sizeof text);
      status1 = text;
    }
    return SimulatedDrive::Execute(command);
  }
  std::string caption, status0, status1;
};

// The override puts the simulated drive in place of the system's and must outlive the search. What
// the drive saw proves that the dialog was up while commands were sent; the checks after the call
// prove that it closed and that the listener was switched on again.
TEST_F(BurnerListDialogTest, LocatingBurnersShowsWhileTheDrivesAreAskedAndCloses) {
  WatchedDrive dvd;
  pd::LoadDvdPlusRWriter(dvd);
  LSimulatedBurnerDrives drives;
  drives.Add(0, dvd);
  LBurnerDrivesOverride use(drives);
  ProcessFindBurners list;
  EXPECT_EQ(LFindBurnersWithDialog(main_.GetWindowRef(), list), kLProcessCompleted);
  EXPECT_EQ(dvd.caption, "Locating Burners");
  EXPECT_EQ(dvd.status0, "Scanning Available Drives");
  EXPECT_EQ(dvd.status1, "Please Wait...");
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
  EXPECT_TRUE(LDiskEventListener::bDiskEventEnabled);
}

// This machine has no drive.
TEST_F(BurnerListDialogTest, WithoutDrivesTheDialogClosesWithAnEmptyList) {
  // No override is set here, so the real system is searched, and a real drive would change the
  // expected result.
  if (std::filesystem::exists("/dev/sr0")) GTEST_SKIP() << "this machine has a drive";
  ProcessFindBurners list;
  EXPECT_EQ(LFindBurnersWithDialog(main_.GetWindowRef(), list), kLProcessFailed);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(LApplication::GetModalWindowCount(), 0);
  EXPECT_TRUE(LDiskEventListener::bDiskEventEnabled);
}

// Notes the window's power hold at each write.
class PowerWatchedDrive : public pd::SimulatedDrive {
public:
  pd::ScsiResult Execute(const pd::ScsiCommand& command) override {
    // Can only go from true to false, so one write with a hold count of 0 is enough to fail the
    // test.
    if (command.cdb[0] == 0x2A) heldAtEveryWrite = heldAtEveryWrite && LWindow::nSuspendStandByDeny > 0;
    return SimulatedDrive::Execute(command);
  }
  bool heldAtEveryWrite = true;
};

// Burns the same tree twice, first to the end and then with a failure set, so both ways out of the
// burn must give the hold back.
TEST_F(BurnerListDialogTest, SleepIsHeldOffWhileTheDriveWritesAndAllowedAfter) {
  qmtest::TempDir dir;
  qmtest::WriteFile(dir.file("movie.mp4"), qmtest::RandomBytes(100000, 3));
  PowerWatchedDrive dvd;
  pd::LoadDvdPlusRWriter(dvd);
  LSimulatedBurnerDrives drives;
  drives.Add(0, dvd);
  LBurnerDrivesOverride use(drives);
  // The count is compared with its value before the burn, not with 0, so a hold taken elsewhere
  // does not matter.
  const int before = LWindow::nSuspendStandByDeny;
  for (bool fails : {false, true}) {
    dvd.failAfterWrites = fails ? 1 : -1;
    dvd.failure = pd::SimulatedReply{{}, true, 0x03, 0x0C, 0};
    LAbstractFileSystem tree("Movie");
    ASSERT_TRUE(LBurnFileAddFolderContent(tree.GetRoot(), dir.path().c_str()));
    LBurnDataDisk job(tree, "", kLBurnProjectDataDVD);
    job.SetDrive(0);
    job.SetPowerWindow(main_.GetWindowRef());
    RecordingProcess process;
    EXPECT_EQ(Process(process, job), fails ? kLProcessFailed : kLProcessCompleted) << process.error;
    // Not reset between the passes, so the second check covers the writes of both.
    EXPECT_TRUE(dvd.heldAtEveryWrite);
    EXPECT_EQ(LWindow::nSuspendStandByDeny, before) << "held after the burn ended";
  }
}

}  // namespace

/*
 * Drives LDiskEventListener with a fake source whose callbacks the tests fire by hand, and checks
 * the commands that a recording window collects. The source and the fixture share one record, so a
 * test can send events and still see that the source was destroyed after its listener freed it.
 * The fixture installs a source factory before a listener is made, and afterwards restores the
 * factory and the enabled flag, since both are static and would carry over into the next test.
 */
#include "llib/gui/disk_event_listener.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "llib/gui/test_control_window.h"
#include "testsupport/test_support.h"

namespace {

constexpr int kInsert = 2550, kEject = 2551;

// Events as the test makes them; announces its starting disks when started.
class FakeSource : public LDiskEventSource {
public:
  struct Shared {
    std::function<void(const LDiskDescription&)> appeared, disappeared;
    std::vector<LDiskDescription> atStart;
    bool destroyed = false;
  };
  explicit FakeSource(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  ~FakeSource() override { shared_->destroyed = true; }
  void Start(std::function<void(const LDiskDescription&)> appeared,
             std::function<void(const LDiskDescription&)> disappeared) override {
    // Both callbacks are stored before the starting disks are announced, and the loop calls the
    // stored one because the parameter has been moved from.
    shared_->appeared = std::move(appeared);
    shared_->disappeared = std::move(disappeared);
    for (const LDiskDescription& disk : shared_->atStart) shared_->appeared(disk);
  }

private:
  std::shared_ptr<Shared> shared_;
};

class DiskListenerTest : public testing::Test {
protected:
  void SetUp() override {
    platform::ui::test::EnsureGuiApplication();
    ASSERT_TRUE(window_.Open(300, 200));
    // Source_ is read when a listener is made, so a test can fill atStart any time before Listen.
    LDiskEventListener::SetSourceFactory([this] { return std::make_unique<FakeSource>(source_); });
  }
  void TearDown() override {
    LDiskEventListener::SetSourceFactory(nullptr);
    LDiskEventListener::bDiskEventEnabled = true;
    // Deletes the window's listener too. Some tests have destroyed the window already, so this can
    // be a second call.
    window_.DestroyCommon();
    platform::ui::test::RunPendingEvents();
  }
  // A USB stick's volume, its folder real.
  LDiskDescription Stick(const char* name, const char* folder, double appeared = 0) {
    LDiskDescription disk;
    disk.bsdName = name;
    disk.volumePath = dir_.file(folder);
    // The listener checks the folder with stat, so it has to exist. Asking for the same folder
    // twice makes mkdir fail, which does no harm here.
    mkdir(disk.volumePath.c_str(), 0755);
    disk.ejectable = true;
    disk.appearanceTime = appeared;
    return disk;
  }
  // The first call makes the listener and takes in the starting disks; the second finds that
  // listener and only adds the eject command.
  void Listen(bool opticalOnly = false) {
    ASSERT_TRUE(LDiskEventListener::HandleDiskLoad(window_, kInsert, opticalOnly));
    ASSERT_TRUE(LDiskEventListener::HandleDiskEject(window_, kEject, opticalOnly));
  }
  // Dereferences without a check, so Listen has to come first.
  LDiskEventListener& Listener() { return *LDiskEventListener::GetForWindow(window_); }

  qmtest::TempDir dir_;
  qmtest::RecordingWindow window_;
  std::shared_ptr<FakeSource::Shared> source_ = std::make_shared<FakeSource::Shared>();
};

TEST_F(DiskListenerTest, AStickThatWasInBeforeIsNotReportedButTakingItOutIs) {
  // 1.0 is not 0 and lies before the listener's creation, so the stick is listed without a
  // command.
  source_->atStart = {Stick("sdb1", "old", 1.0)};
  Listen();
  EXPECT_TRUE(window_.commands.empty());
  EXPECT_EQ(Listener().GetKnownDisks(), std::vector<std::string>{"sdb1"});
  EXPECT_EQ(LDiskEventListener::HandleDiskGetLastVolumePath(window_), "");

  // The time is taken after Listen, so it is not before the listener's creation and the arrival is
  // reported.
  const LDiskDescription fresh = Stick("sdc1", "fresh", LDiskEventListenerNow());
  source_->appeared(fresh);
  EXPECT_EQ(window_.commands, std::vector<int>{kInsert});
  EXPECT_EQ(LDiskEventListener::HandleDiskGetLastVolumePath(window_), fresh.volumePath);
  EXPECT_EQ(Listener().GetKnownDisks(), (std::vector<std::string>{"sdc1", "sdb1"}));

  // Removal matches the name without regard to case and leaves the last path alone.
  LDiskDescription old;
  old.bsdName = "SDB1";
  source_->disappeared(old);
  EXPECT_EQ(window_.commands, (std::vector<int>{kInsert, kEject}));
  EXPECT_EQ(Listener().GetKnownDisks(), std::vector<std::string>{"sdc1"});
  EXPECT_EQ(LDiskEventListener::HandleDiskGetLastVolumePath(window_), fresh.volumePath);
  // A disk never listed goes unremarked.
  source_->disappeared(old);
  LDiskDescription unknown;
  unknown.bsdName = "sdq1";
  source_->disappeared(unknown);
  EXPECT_EQ(window_.commands.size(), 2u);
}

TEST_F(DiskListenerTest, OnlyEjectableVolumesWithAFolderAndANameCount) {
  // Each case changes at most one thing about a good stick. Reported and listed are separate
  // because an early arrival is listed without being reported.
  struct Case {
    const char* what;
    std::function<void(LDiskDescription&)> change;
    bool opticalOnly;
    bool reported, listed;
  };
  const Case cases[] = {
      {"a stick", [](LDiskDescription&) {}, false, true, true},
      {"no name", [](LDiskDescription& d) { d.bsdName.clear(); }, false, false, false},
      {"fixed", [](LDiskDescription& d) { d.ejectable = false; }, false, false, false},
      {"no folder", [](LDiskDescription& d) { d.volumePath += "/gone"; }, false, false, false},
      {"no volume", [](LDiskDescription& d) { d.volumePath.clear(); }, false, false, false},
      {"a stick, discs only", [](LDiskDescription&) {}, true, false, false},
      {"a disc, discs only", [](LDiskDescription& d) { d.optical = true; }, true, true, true},
      {"arrived before the listener", [](LDiskDescription& d) { d.appearanceTime = 1.0; }, false, false, true},
      {"arrived after it", [](LDiskDescription& d) { d.appearanceTime = LDiskEventListenerNow() + 5; }, false, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_.commands.clear();
    {
      // Made directly over the source and not as the window's property, so the end of the scope
      // destroys it and each case starts with an empty list.
      LDiskEventListener listener(window_, c.opticalOnly, std::make_unique<FakeSource>(source_));
      listener.SetInsertCommand(kInsert);
      listener.SetEjectCommand(kEject);
      LDiskDescription disk = Stick("sdb1", "volume");
      c.change(disk);
      source_->appeared(disk);
      EXPECT_EQ(window_.commands, c.reported ? std::vector<int>{kInsert} : std::vector<int>{});
      // Listed exactly when it passed the checks, reported or not.
      EXPECT_EQ(!listener.GetKnownDisks().empty(), c.listed);
    }
    EXPECT_TRUE(source_->destroyed);
    // The shared record serves all the cases, so its flag has to be reset for the next one.
    source_->destroyed = false;
  }
}

TEST_F(DiskListenerTest, TheSameMediumTwiceIsReportedTwiceAndListedOnce) {
  Listen();
  const LDiskDescription disk = Stick("sdb1", "stick");
  source_->appeared(disk);
  // Listing and reporting are separate steps: the second arrival finds its name in the list, adds
  // no entry, and still runs the command.
  source_->appeared(disk);
  EXPECT_EQ(window_.commands, (std::vector<int>{kInsert, kInsert}));
  EXPECT_EQ(Listener().GetKnownDisks(), std::vector<std::string>{"sdb1"});
}

TEST_F(DiskListenerTest, WhileDisabledOrBusyNothingIsReportedOrQueued) {
  Listen();
  const LDiskDescription disk = Stick("sdb1", "stick");
  LDiskEventListener::bDiskEventEnabled = false;
  // Dropped before it reaches the list, so enabling events again brings nothing back; the disk has
  // to be announced once more.
  source_->appeared(disk);
  EXPECT_TRUE(Listener().GetKnownDisks().empty());
  LDiskEventListener::bDiskEventEnabled = true;
  source_->appeared(disk);
  LDiskEventListener::bDiskEventEnabled = false;
  // A removal dropped this way leaves its disk in the list, which is why sdb1 is still there
  // below.
  source_->disappeared(disk);
  EXPECT_EQ(Listener().GetKnownDisks(), std::vector<std::string>{"sdb1"});
  LDiskEventListener::bDiskEventEnabled = true;
  EXPECT_EQ(window_.commands, std::vector<int>{kInsert});

  // A command that mounts and ejects while it runs hears nothing of it, and nothing later.
  class Reentering : public qmtest::RecordingWindow {
  public:
    std::function<void()> during;
    void Command(int command, int notification) override {
      RecordingWindow::Command(command, notification);
      if (during) {
        // Moved into a local before it runs, since the action is meant for one command and its own
        // events could lead back here.
        auto run = std::move(during);
        run();
      }
    }
  } window;
  ASSERT_TRUE(window.Open(200, 100));
  // Starting this source overwrites the shared callbacks, so from here on events go to this
  // listener and no longer to the one of window_.
  LDiskEventListener listener(window, false, std::make_unique<FakeSource>(source_));
  listener.SetInsertCommand(kInsert);
  listener.SetEjectCommand(kEject);
  const LDiskDescription other = Stick("sdc1", "other");
  // Runs inside the insert command for sdb1, which is listed by then. With busy_ set, sdc1 is
  // added and sdb1 erased, but no command follows and the last path stays that of sdb1.
  window.during = [&] {
    source_->appeared(other);
    source_->disappeared(disk);
  };
  source_->appeared(disk);
  EXPECT_EQ(window.commands, std::vector<int>{kInsert});
  EXPECT_EQ(listener.GetKnownDisks(), std::vector<std::string>{"sdc1"});  // still kept track of
  EXPECT_EQ(listener.GetLastVolumePath(), disk.volumePath);
  window.DestroyCommon();
}

TEST_F(DiskListenerTest, TheWindowKeepsOneListenerUntilItsDestruction) {
  Listen();
  LDiskEventListener* first = LDiskEventListener::GetForWindow(window_);
  ASSERT_NE(first, nullptr);
  // The command changes to 77, but the listener keeps its first opticalOnly of false; had true
  // been taken, the stick below, which is not a disc, would go unreported.
  ASSERT_TRUE(LDiskEventListener::HandleDiskLoad(window_, 77, true));
  EXPECT_EQ(LDiskEventListener::GetForWindow(window_), first);
  EXPECT_TRUE(first->HasSource());
  source_->appeared(Stick("sdb1", "stick"));
  EXPECT_EQ(window_.commands, std::vector<int>{77});  // the new command; the first flag kept
  window_.DestroyCommon();
  EXPECT_TRUE(source_->destroyed);
  // The destroyed window has no valid root control, so no listener can be made for it.
  EXPECT_FALSE(LDiskEventListener::HandleDiskLoad(window_, kInsert, false));
  EXPECT_EQ(LDiskEventListener::HandleDiskGetLastVolumePath(window_), "");
}

TEST_F(DiskListenerTest, ACommandThatClosesTheWindowEndsItsListenerSafely) {
  class Closing : public qmtest::RecordingWindow {
  public:
    void Command(int command, int notification) override {
      RecordingWindow::Command(command, notification);
      // Deletes the listener while its RunGuarded is still running; the expired token then keeps
      // RunGuarded from writing to busy_.
      DestroyCommon();
    }
  } window;
  ASSERT_TRUE(window.Open(200, 100));
  ASSERT_TRUE(LDiskEventListener::HandleDiskEject(window, kEject, false));
  // With no insert command set this only lists the stick, which its removal needs in order to be
  // reported.
  source_->appeared(Stick("sdb1", "stick"));
  source_->disappeared(Stick("sdb1", "stick"));
  EXPECT_EQ(window.commands, std::vector<int>{kEject});
  EXPECT_TRUE(source_->destroyed);
}

}  // namespace

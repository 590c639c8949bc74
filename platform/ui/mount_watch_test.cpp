/*
 * Checks the mount table code at three levels: text parsed and compared, devices described from a
 * made-up sysfs tree, and a live watch. The watch runs first on an ordinary file that the test
 * rewrites and has reread by hand, then on the table of a child process that really mounts and
 * unmounts a volume. Both watch tests gather the reports as Seen values in a vector, so the order
 * of the reports is checked too.
 */
#include "platform/ui/mount_watch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ui/test_gui_application.h"
#include "testsupport/test_support.h"

namespace platform::ui {
namespace {

TEST(MountTable, FieldsAreSplitAndTheirEscapesUndone) {
  // The empty line and the one with two fields yield no entry, and the last line is read although
  // no newline ends it.
  const std::vector<MountEntry> entries = ParseMountTable(
      "/dev/sda2 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw 0 0\n"
      "/dev/sdb1 /media/ann/MY\\040STICK vfat rw,nosuid 0 0\n"
      "/dev/sr0 /media/ann/Holiday\\011Disc\\134x iso9660 ro 0 0\n"
      "\n"
      "broken-line-with-two fields\n"
      "/dev/sdc1 /media/ann/odd\\04 exfat rw 0 0");
  const std::vector<MountEntry> expected = {
      {"/dev/sda2", "/", "ext4"},
      {"proc", "/proc", "proc"},
      {"/dev/sdb1", "/media/ann/MY STICK", "vfat"},
      {"/dev/sr0", "/media/ann/Holiday\tDisc\\x", "iso9660"},
      {"/dev/sdc1", "/media/ann/odd\\04", "exfat"},  // a cut escape stays as it is
  };
  EXPECT_EQ(entries, expected);
}

TEST(MountTable, TheDifferenceNamesWhatCameAndWhatWent) {
  const std::vector<MountEntry> before = {{"/dev/sda2", "/", "ext4"}, {"/dev/sdb1", "/media/a", "vfat"}};
  // sdb1 moves from /media/a to /media/b while sdc1 arrives, so the move must show once in each
  // list.
  const std::vector<MountEntry> after = {
      {"/dev/sda2", "/", "ext4"}, {"/dev/sdc1", "/media/c", "exfat"}, {"/dev/sdb1", "/media/b", "vfat"}};
  std::vector<MountEntry> appeared, gone;
  DiffMounts(before, after, appeared, gone);
  EXPECT_EQ(appeared, (std::vector<MountEntry>{{"/dev/sdc1", "/media/c", "exfat"}, {"/dev/sdb1", "/media/b", "vfat"}}));
  EXPECT_EQ(gone, (std::vector<MountEntry>{{"/dev/sdb1", "/media/a", "vfat"}}));
}

TEST(MountTable, OnlyDevicesHaveANameUnderDev) {
  EXPECT_EQ(BlockDeviceName("/dev/sdb1"), "sdb1");
  EXPECT_EQ(BlockDeviceName("/dev/mapper/vault"), "vault");
  EXPECT_EQ(BlockDeviceName("/dev/"), "");
  EXPECT_EQ(BlockDeviceName("tmpfs"), "");
  EXPECT_EQ(BlockDeviceName("server:/share"), "");
}

// A sysfs tree of a USB stick's partition, a fixed disk, a CD drive, a removable SCSI disk
// and a memory card.
class FakeSysfs {
public:
  FakeSysfs() {
    // Only the /usb in the path makes this one ejectable: its removable file says 0 and its type
    // is 0.
    Disk("devices/pci0/usb1/1-1/host6/block/sdb", "0", "0", {"sdb1"});
    Disk("devices/pci0/ata1/host0/block/sda", "0", "0", {"sda1"});
    Disk("devices/pci0/ata2/host1/block/sr0", "1", "5", {});
    Disk("devices/pci0/ata3/host2/block/sdd", "1", "0", {});
    // The empty type leaves out the device folder, so this disk has no type file to read.
    Disk("devices/platform/mmc0/block/mmcblk0", "0", "", {"mmcblk0p1"});
  }
  std::string root() const { return dir_.path(); }

private:
  void Disk(const std::string& path, const char* removable, const char* type, std::vector<std::string> parts) {
    const std::string disk = dir_.path() + "/" + path;
    Make(disk);
    Write(disk + "/removable", removable);
    if (*type != '\0') {
      Make(disk + "/device");
      Write(disk + "/device/type", type);
    }
    Link(disk, disk.substr(disk.rfind('/') + 1));
    for (const std::string& part : parts) {
      // A partition is a folder inside its disk, marked by a partition file; that mark is what
      // leads the lookup back to the disk.
      Make(disk + "/" + part);
      Write(disk + "/" + part + "/partition", "1");
      Link(disk + "/" + part, part);
    }
  }
  void Make(const std::string& path) {
    // mkdir makes one level at a time, so each folder on the way down gets its own call; the
    // failure for those already there is ignored.
    for (size_t i = 1; i <= path.size(); ++i) {
      if (i == path.size() || path[i] == '/')
        mkdir(path.substr(0, i).c_str(), 0755);
    }
  }
  static void Write(const std::string& path, const char* text) { std::ofstream(path) << text << "\n"; }
  void Link(const std::string& target, const std::string& name) {
    Make(dir_.path() + "/class/block");
    ASSERT_EQ(symlink(target.c_str(), (dir_.path() + "/class/block/" + name).c_str()), 0);
  }
  qmtest::TempDir dir_;
};

TEST(MountTable, DevicesAreDescribedFromTheirDiskInSysfs) {
  FakeSysfs sysfs;
  struct Case {
    const char* name;
    bool ejectable, optical;
  } cases[] = {
      {"sdb1", true, false},       // on the USB bus
      {"sda1", false, false},      // a fixed disk
      {"sda", false, false},
      {"sr0", true, true},         // a CD drive
      {"sdd", true, false},        // says it is removable
      {"mmcblk0p1", true, false},  // a memory card
      {"sdz9", false, false},      // not there
      {"..", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BlockDeviceInfo info = DescribeBlockDevice(c.name, sysfs.root());
    EXPECT_EQ(info.ejectable, c.ejectable);
    EXPECT_EQ(info.optical, c.optical);
  }
}

struct Seen {
  std::string point;
  bool appeared, preexisting;
  bool operator==(const Seen& o) const {
    return point == o.point && appeared == o.appeared && preexisting == o.preexisting;
  }
};

TEST(MountWatchTest, TheFirstReadingIsMarkedAndLaterOnesReportTheChanges) {
  test::EnsureGuiApplication();
  qmtest::TempDir dir;
  const std::string table = dir.file("mounts");
  std::ofstream(table) << "/dev/sda2 / ext4 rw 0 0\n/dev/sdb1 /media/a vfat rw 0 0\n";
  std::vector<Seen> seen;
  MountWatch watch([&](const MountEntry& e, bool in, bool pre) { seen.push_back({e.mountPoint, in, pre}); }, table);
  ASSERT_TRUE(watch.IsWatching());
  EXPECT_EQ(seen, (std::vector<Seen>{{"/", true, true}, {"/media/a", true, true}}));
  seen.clear();
  // This rewrites the same file in place, so the descriptor held by the watch sees the new text
  // once it is rewound.
  std::ofstream(table) << "/dev/sda2 / ext4 rw 0 0\n/dev/sdc1 /media/c vfat rw 0 0\n";
  watch.Reread();
  EXPECT_EQ(seen, (std::vector<Seen>{{"/media/a", false, false}, {"/media/c", true, false}}));
  seen.clear();
  watch.Reread();
  EXPECT_TRUE(seen.empty());

  MountWatch none([&](const MountEntry&, bool, bool) { seen.push_back({}); }, dir.file("missing"));
  EXPECT_FALSE(none.IsWatching());
  none.Reread();
  EXPECT_TRUE(seen.empty());
}

// A real mount, in a mount namespace of a child process, wakes the watch of its table.
TEST(MountWatchTest, TheKernelWakesTheWatchWhenAVolumeIsMountedAndUnmounted) {
  test::EnsureGuiApplication();
  qmtest::TempDir dir;
  const std::string point = dir.file("volume");
  ASSERT_EQ(mkdir(point.c_str(), 0755), 0);
  int toChild[2], fromChild[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(fromChild), 0);
  // Each read waits for a line from the test, which so decides when the mount and the unmount
  // happen. The last one keeps the process alive, and its table under /proc with it, until the
  // watch has ended.
  const std::string script = "echo ready; read a; mount -t tmpfs qmtest '" + point + "' || exit 3; read b; umount '" +
                             point + "'; read c";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(toChild[0], 0);
    dup2(fromChild[1], 1);
    // unshare sets up a user namespace with the user mapped to root and a mount namespace, then
    // becomes the shell without forking, so the process id from fork still names the process whose
    // table is watched.
    execlp("unshare", "unshare", "-rm", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(toChild[0]);
  // The parent's copy of the write end must go, or the fgets below would wait for ever if the
  // child ended without a word.
  close(fromChild[1]);
  FILE* out = fdopen(fromChild[0], "r");
  char line[64] = {};
  // The word comes from inside the new namespaces, so without it they could not be made and the
  // test is skipped.
  if (fgets(line, sizeof line, out) == nullptr || std::string(line) != "ready\n") {
    close(toChild[1]);
    fclose(out);
    waitpid(child, nullptr, 0);
    GTEST_SKIP() << "no mount namespace for this user here";
  }
  std::vector<Seen> seen;
  {
    MountWatch watch([&](const MountEntry& e, bool in, bool pre) {
      // The first reading also reports the other mounts of the namespace; they are left out.
      if (e.mountPoint == point)
        seen.push_back({e.mountPoint, in, pre});
    }, "/proc/" + std::to_string(child) + "/mounts");
    ASSERT_TRUE(watch.IsWatching());
    // The mount is let go only after the watch has made its first reading, so its report must not
    // be marked as preexisting.
    ASSERT_EQ(write(toChild[1], "\n", 1), 1);
    // Nothing here calls Reread, so a report shows that the notifier woke the watch.
    test::RunMainLoopUntil([&] { return seen.size() >= 1; }, 20000);
    ASSERT_EQ(write(toChild[1], "\n", 1), 1);
    test::RunMainLoopUntil([&] { return seen.size() >= 2; }, 20000);
  }
  (void)!write(toChild[1], "\n", 1);
  close(toChild[1]);
  fclose(out);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(seen, (std::vector<Seen>{{point, true, false}, {point, false, false}}));
}

}  // namespace
}  // namespace platform::ui

/*
 * Tests the release of mounts on a table held in a string, and the drive listing on a temporary
 * directory. The fake releaser edits the same string that the readTable lambdas return, so the
 * second read in ReleaseDriveMounts sees its effect.
 */
#include "platform/disc/mount_release.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/disc/drive_devices.h"
#include "testsupport/test_support.h"

namespace platform::disc {
namespace {

class FakeReleaser : public MountReleaser {
public:
  explicit FakeReleaser(std::string& table, bool refuse = false) : table_(table), refuse_(refuse) {}
  bool Unmount(const platform::ui::MountEntry& entry) override {
    released.push_back(entry.mountPoint);
    if (refuse_) return false;
    // The added space keeps /dev/sr1 from matching /dev/sr10. The erase takes the line with its
    // newline, so the other entries stay intact.
    size_t at = table_.find(entry.device + " ");
    table_.erase(at, table_.find('\n', at) + 1 - at);
    return true;
  }
  std::vector<std::string> released;

private:
  std::string& table_;
  bool refuse_;
};

// The mount table writes a space in a path as \040; the first test expects it decoded.
const char* const kTable =
    "/dev/vda / ext4 rw,relatime 0 0\n"
    "/dev/sr0 /media/user/HOLIDAY\\040DISC iso9660 ro,nosuid,nodev 0 0\n"
    "/dev/sr1 /media/user/OTHER udf ro 0 0\n";

TEST(MountRelease, TheDesktopsMountOfTheDiscIsReleasedAndOnlyThatOne) {
  std::string table = kTable;
  auto mounts = MountsOfDevice(table, "/dev/sr0");
  ASSERT_EQ(mounts.size(), 1u);
  EXPECT_EQ(mounts[0].mountPoint, "/media/user/HOLIDAY DISC");
  FakeReleaser releaser(table);
  EXPECT_TRUE(ReleaseDriveMounts("/dev/sr0", releaser, [&] { return table; }));
  EXPECT_EQ(releaser.released, std::vector<std::string>{"/media/user/HOLIDAY DISC"});
  EXPECT_EQ(MountsOfDevice(table, "/dev/sr1").size(), 1u);
  // nothing mounted: nothing to release
  EXPECT_TRUE(ReleaseDriveMounts("/dev/sr2", releaser, [&] { return table; }));
  EXPECT_EQ(releaser.released.size(), 1u);
}

TEST(MountRelease, AMountThatStaysIsReported) {
  std::string table = kTable;
  // A refusing releaser leaves the table unchanged, so the mount is still found afterwards.
  FakeReleaser releaser(table, true);
  EXPECT_FALSE(ReleaseDriveMounts("/dev/sr1", releaser, [&] { return table; }));
}

TEST(DriveDevices, TheFirstEightSrEntriesAreListedByNumber) {
  qmtest::TempDir dir;
  // Empty files are enough, since only existence is checked. sr8 and sr10 lie beyond kMaxDrives
  // and are never probed.
  for (const char* name : {"sr0", "sr3", "sr7", "sr8", "sr10", "sda", "sg0"}) qmtest::WriteFile(dir.file(name), "");
  EXPECT_EQ(ListDriveNumbers(dir.path()), (std::vector<int>{0, 3, 7}));
  EXPECT_EQ(DrivePath(3, dir.path()), dir.path() + "/sr3");
  for (int number : {-1, 8, 255}) EXPECT_EQ(DrivePath(number), "") << number;
  EXPECT_TRUE(ListDriveNumbers(dir.file("none")).empty());
}

}  // namespace
}  // namespace platform::disc

/*
 * Matches mount table entries to a device and asks udisks2 over D-Bus to unmount them.
 * ReleaseDriveMounts calls readTable before and after the releases, so its result depends on what
 * is still mounted and not on what Unmount returned; readTable must therefore deliver a fresh
 * table each time.
 */
#include "platform/disc/mount_release.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QVariantMap>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform::disc {

namespace {

std::string Resolved(const std::string& path) {
  char buffer[PATH_MAX];
  // Table entries such as proc or tmpfs need not name a file; when realpath fails the name is kept
  // as it is.
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

class UdisksReleaser : public MountReleaser {
public:
  bool Unmount(const platform::ui::MountEntry& entry) override {
    std::string name = platform::ui::BlockDeviceName(Resolved(entry.device));
    if (name.empty()) return false;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        "org.freedesktop.UDisks2", QString::fromStdString("/org/freedesktop/UDisks2/block_devices/" + name),
        "org.freedesktop.UDisks2.Filesystem", "Unmount");
    call << QVariantMap();
    // Waits up to 30 seconds. An error or a timeout does not come back as a ReplyMessage, so both
    // count as failure.
    QDBusMessage reply = bus.call(call, QDBus::Block, 30000);
    return reply.type() == QDBusMessage::ReplyMessage;
  }
};

}  // namespace

std::vector<platform::ui::MountEntry> MountsOfDevice(const std::string& tableText, const std::string& device) {
  std::vector<platform::ui::MountEntry> found;
  const std::string target = Resolved(device);
  for (const platform::ui::MountEntry& entry : platform::ui::ParseMountTable(tableText)) {
    // The plain comparisons come first and spare resolving the entry's path when the names already
    // agree.
    if (entry.device == device || entry.device == target || Resolved(entry.device) == target) found.push_back(entry);
  }
  return found;
}

std::unique_ptr<MountReleaser> MakeUdisksReleaser() { return std::make_unique<UdisksReleaser>(); }

bool ReleaseDriveMounts(const std::string& device, MountReleaser& releaser,
                        const std::function<std::string()>& readTable) {
  std::vector<platform::ui::MountEntry> mounts = MountsOfDevice(readTable(), device);
  if (mounts.empty()) return true;
  for (const platform::ui::MountEntry& entry : mounts) releaser.Unmount(entry);
  return MountsOfDevice(readTable(), device).empty();
}

std::string ReadMountTable() {
  std::ifstream in("/proc/self/mounts");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace platform::disc

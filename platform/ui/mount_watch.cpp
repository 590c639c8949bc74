/*
 * Keeps a mount table file open, rereads it when Qt signals a change and hands the differences to
 * a callback. A reading becomes entries in ParseMountTable, DiffMounts compares them with those
 * kept in Impl from the reading before, and the callback gets departures first, then arrivals.
 * Apart from the watch, BlockDeviceName and DescribeBlockDevice lead from an entry's device to its
 * sysfs folder, which tells whether it can be ejected or is optical.
 */
#include "platform/ui/mount_watch.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <cstdio>

namespace platform::ui {

namespace {

// The table escapes blanks, tabs, newlines and backslashes as three octal digits.
std::string Unescape(const std::string& field) {
  std::string out;
  out.reserve(field.size());
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
      // The first digit stops at 3 so that the value fits one byte: \040 gives 0*64 + 4*8 + 0 =
      // 32, a blank. Anything else, such as a cut \04, is copied as it stands.
      if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
        out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// Takes at most 255 bytes and trims newlines and blanks at the end, so that callers can compare
// the value with "1" or "5".
bool ReadText(const std::string& path, std::string& text) {
  FILE* file = fopen(path.c_str(), "re");
  if (file == nullptr)
    return false;
  char buffer[256] = {};
  const size_t got = fread(buffer, 1, sizeof buffer - 1, file);
  fclose(file);
  text.assign(buffer, got);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  return true;
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::vector<MountEntry> ParseMountTable(const std::string& text) {
  std::vector<MountEntry> entries;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    // Only the first three fields are kept; whatever follows them on the line is passed over.
    std::string fields[3];
    int count = 0;
    size_t at = start;
    while (count < 3 && at < end) {
      while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
      size_t stop = at;
      while (stop < end && text[stop] != ' ' && text[stop] != '\t') ++stop;
      if (stop > at)
        fields[count++] = text.substr(at, stop - at);
      at = stop;
    }
    if (count == 3)
      entries.push_back({Unescape(fields[0]), Unescape(fields[1]), fields[2]});
    start = end + 1;
  }
  return entries;
}

void DiffMounts(const std::vector<MountEntry>& before, const std::vector<MountEntry>& after,
                std::vector<MountEntry>& appeared, std::vector<MountEntry>& gone) {
  appeared.clear();
  gone.clear();
  // Entries match on all three fields, so a device mounted at another point lands in both lists.
  for (const MountEntry& entry : after) {
    if (std::find(before.begin(), before.end(), entry) == before.end())
      appeared.push_back(entry);
  }
  for (const MountEntry& entry : before) {
    if (std::find(after.begin(), after.end(), entry) == after.end())
      gone.push_back(entry);
  }
}

std::string BlockDeviceName(const std::string& device) {
  if (!StartsWith(device, "/dev/") || device.size() <= 5)
    return {};
  std::string name = device.substr(5);
  // Names under /dev/disk/... or /dev/mapper/... stand for a device elsewhere; the last
  // part still tells them apart.
  const size_t slash = name.rfind('/');
  return slash == std::string::npos ? name : name.substr(slash + 1);
}

BlockDeviceInfo DescribeBlockDevice(const std::string& name, const std::string& sysfsRoot) {
  BlockDeviceInfo info;
  // The name becomes part of a path below, so one that could lead out of class/block is refused
  // and keeps the defaults.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..")
    return info;
  char resolved[PATH_MAX];
  const std::string link = sysfsRoot + "/class/block/" + name;
  // The link resolves to the device's place in the device tree, whose path names the buses it
  // hangs on. A device that is not there keeps the defaults.
  if (realpath(link.c_str(), resolved) == nullptr)
    return info;
  std::string entry = resolved;
  // A partition's disk is the folder it sits in.
  std::string disk = entry;
  // For example .../block/sdb/sdb1 holds a partition file, so its disk is .../block/sdb, where
  // removable and device/type are read.
  if (Exists(entry + "/partition")) {
    const size_t slash = entry.rfind('/');
    if (slash != std::string::npos)
      disk = entry.substr(0, slash);
  }
  std::string value;
  const bool removable = ReadText(disk + "/removable", value) && value == "1";
  // A USB stick may say 0 in its removable file, so the bus names in the path count as well.
  const bool onPluggableBus = entry.find("/usb") != std::string::npos || entry.find("/mmc") != std::string::npos ||
                              StartsWith(name, "mmcblk");
  // SCSI peripheral type 5 is a CD or DVD drive.
  const bool romDrive = ReadText(disk + "/device/type", value) && value == "5";
  info.optical = StartsWith(name, "sr") || romDrive;
  info.ejectable = removable || onPluggableBus || info.optical;
  return info;
}

struct MountWatch::Impl {
  Report report;
  int fd = -1;
  std::unique_ptr<QSocketNotifier> notifier;
  std::vector<MountEntry> known;
  bool first = true;
};

MountWatch::MountWatch(Report report, const std::string& path) : impl_(std::make_unique<Impl>()) {
  impl_->report = std::move(report);
  impl_->fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (impl_->fd < 0)
    return;
  // The table signals a change as an exceptional condition on its open file.
  impl_->notifier = std::make_unique<QSocketNotifier>(impl_->fd, QSocketNotifier::Exception);
  QObject::connect(impl_->notifier.get(), &QSocketNotifier::activated, [this] { Reread(); });
  // The callback already runs in here, before the constructor returns, so it cannot yet use the
  // caller's handle to the watch.
  Reread();
}

MountWatch::~MountWatch() {
  // The watch may end inside its own report, that is inside the notifier's signal.
  if (impl_->notifier != nullptr) {
    // Switched off first, because the descriptor is closed below while the notifier lives on until
    // the event loop deletes it.
    impl_->notifier->setEnabled(false);
    impl_->notifier.release()->deleteLater();
  }
  if (impl_->fd >= 0)
    close(impl_->fd);
}

bool MountWatch::IsWatching() const { return impl_->fd >= 0; }

void MountWatch::Reread() {
  if (impl_->fd < 0 || lseek(impl_->fd, 0, SEEK_SET) < 0)
    return;
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t got = read(impl_->fd, buffer, sizeof buffer);
    if (got < 0)
      return;  // a failed reading changes nothing known
    if (got == 0)
      break;
    text.append(buffer, static_cast<size_t>(got));
  }
  std::vector<MountEntry> now = ParseMountTable(text), appeared, gone;
  DiffMounts(impl_->known, now, appeared, gone);
  // Stored before any report goes out, so a Reread called from a report compares with this reading
  // and does not find the same changes again.
  impl_->known = std::move(now);
  const bool preexisting = impl_->first;
  impl_->first = false;
  // The report may end the watch: copies, and no member touched after the last call.
  const Report report = impl_->report;
  // Departures go first: a volume moved from /media/a to /media/b is taken away before it is added
  // again.
  for (const MountEntry& entry : gone) report(entry, false, false);
  for (const MountEntry& entry : appeared) report(entry, true, preexisting);
}

}  // namespace platform::ui

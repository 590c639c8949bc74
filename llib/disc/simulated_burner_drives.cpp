/*
 * Stands in for the system's drives with in-memory ones, and answers open requests with the errors
 * a test has set up. Open and Unmount meet in the mount table: a listed device blocks an exclusive
 * open until a release removes its lines. The methods here that touch this state hold the mutex,
 * which is not recursive, so they must not call one another.
 */
#include "llib/disc/simulated_burner_drives.h"

#include <cerrno>
#include <sstream>

namespace {

// Open must hand out an owned transport, but the drive belongs to whoever added it; deleting this
// wrapper leaves the drive intact.
class Borrowed : public platform::disc::ScsiTransport {
public:
  explicit Borrowed(platform::disc::ScsiTransport& drive) : drive_(drive) {}
  platform::disc::ScsiResult Execute(const platform::disc::ScsiCommand& command) override {
    return drive_.Execute(command);
  }

private:
  platform::disc::ScsiTransport& drive_;
};

}  // namespace

void LSimulatedBurnerDrives::SetOpenError(int number, int error, bool exclusiveOnly) {
  std::lock_guard<std::mutex> lock(mutex_);
  openErrors_[number] = OpenError{error, exclusiveOnly};
}

void LSimulatedBurnerDrives::SetMountTable(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  mountTable_ = std::move(text);
}

std::vector<int> LSimulatedBurnerDrives::List() {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<int> numbers;
  for (auto& [number, drive] : drives_) numbers.push_back(number);
  return numbers;
}

// Takes no lock, so Open can call it while holding the mutex.
std::string LSimulatedBurnerDrives::DevicePath(int number) {
  if (number < 0 || number > 7) return {};
  return "/dev/sr" + std::to_string(number);
}

std::unique_ptr<platform::disc::ScsiTransport> LSimulatedBurnerDrives::Open(int number,
                                                                            platform::disc::DriveOpenMode mode,
                                                                            int& error) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Recorded before any check, so refused attempts and unknown numbers count too.
  opens_.push_back(mode);
  auto drive = drives_.find(number);
  if (drive == drives_.end()) {
    error = ENOENT;
    return nullptr;
  }
  auto refused = openErrors_.find(number);
  // An entry with error 0 is ignored; with exclusiveOnly and EACCES, say, other modes still get a
  // transport.
  if (refused != openErrors_.end() && refused->second.error != 0 &&
      (!refused->second.exclusiveOnly || mode == platform::disc::DriveOpenMode::kExclusiveWrite)) {
    error = refused->second.error;
    return nullptr;
  }
  // A mounted disc keeps the drive from being opened exclusively.
  if (mode == platform::disc::DriveOpenMode::kExclusiveWrite &&
      !platform::disc::MountsOfDevice(mountTable_, DevicePath(number)).empty()) {
    error = EBUSY;
    return nullptr;
  }
  error = 0;
  return std::make_unique<Borrowed>(*drive->second);
}

std::string LSimulatedBurnerDrives::MountTable() {
  std::lock_guard<std::mutex> lock(mutex_);
  return mountTable_;
}

std::vector<platform::disc::DriveOpenMode> LSimulatedBurnerDrives::Opens() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opens_;
}

bool LSimulatedBurnerDrives::Unmount(const platform::ui::MountEntry& entry) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Counted even when the release is then refused.
  ++releases_;
  if (refused_) return false;
  std::istringstream in(mountTable_);
  std::string line, kept;
  while (std::getline(in, line)) {
    // The trailing space makes the whole device field match, so "/dev/sr1" does not take
    // "/dev/sr10" along. Every mount of the device goes at once.
    if (line.rfind(entry.device + " ", 0) != 0) kept += line + "\n";
  }
  mountTable_ = kept;
  return true;
}

#include "platform/sys/preferences_domain.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

#include "platform/sys/atomic_save.h"
#include "platform/sys/flock_timed.h"

namespace platform::sys {

namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
// Another process's change shows up within this time without a synchronisation of ours.
constexpr int64_t kRecheckNs = 100'000'000;
// A holder of the lock file that does not let go (a stopped process) fails the
// synchronisation after this long instead of hanging the program.
constexpr unsigned kLockWaitMs = 10'000;
// Up to this many changes are edited into the kept text of the file.
constexpr size_t kMaxEditedChanges = 32;
// Far more than any settings file holds: a larger file is not read but set aside as
// damaged, so that a stray or hostile file cannot fill the memory of every process.
constexpr size_t kMaxFileBytes = size_t(64) << 20;

void (*gHalfWrittenHook)(int fd) = nullptr;

int64_t NowCoarseNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Reads the whole file, or stops once it holds more than limit bytes.
bool ReadAll(int fd, std::string& text, size_t limit) {
  text.clear();
  char buffer[65536];
  while (text.size() <= limit) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) break;
    text.append(buffer, size_t(n));
  }
  return true;
}

// A settings folder of ours that others may enter or change is closed to them: the
// store holds the password cipher key.
void KeepFolderPrivate(const std::string& folder) {
  struct stat st{};
  if (lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) != 0)
    chmod(folder.c_str(), kFolderMode);
}

// Writes text as the whole content of target, which is untouched unless every step
// succeeded. On success the new file's descriptor is handed to *keep when asked for.
bool ReplaceFile(const std::string& target, const std::string& text, bool useHook, int* keep) {
  AtomicSave save;
  if (target.empty() || !save.Begin(target, kFileMode)) return false;
  int fd = save.GetDescriptor();
  size_t half = useHook && gHalfWrittenHook ? text.size() / 2 : text.size();
  bool ok = WriteAll(fd, text.data(), half);
  if (ok && half < text.size()) {
    gHalfWrittenHook(fd);
    ok = WriteAll(fd, text.data() + half, text.size() - half);
  }
  return ok && save.Commit(keep);
}

}  // namespace

PreferencesDomain::PreferencesDomain(std::string folder, std::string domain)
    : folder_(std::move(folder)), name_(std::move(domain)), path_(folder_ + "/" + name_) {}

PreferencesDomain::~PreferencesDomain() {
  if (lockFd_ >= 0) close(lockFd_);
  if (heldFd_ >= 0) close(heldFd_);
}

std::string PreferencesDomain::DefaultFolder() {
  const char* config = getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && config[0] == '/') {
    base = config;
  } else {
    const char* home = getenv("HOME");
    if (!home || !home[0]) {
      passwd* entry = getpwuid(getuid());
      home = entry ? entry->pw_dir : "";
    }
    base = std::string(home) + "/.config";
  }
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/orvanelabs";
}

PreferencesDomain& PreferencesDomain::Shared(const std::string& domain) {
  static std::mutex mutex;
  // Kept for the whole run: settings may be written from static destructors.
  static auto* domains = new std::map<std::string, std::unique_ptr<PreferencesDomain>>;
  const std::string folder = DefaultFolder();
  std::lock_guard<std::mutex> guard(mutex);
  auto& slot = (*domains)[folder + "/" + domain];
  if (!slot) slot = std::make_unique<PreferencesDomain>(folder, domain);
  return *slot;
}

void PreferencesDomain::SetHalfWrittenHookForTesting(void (*hook)(int fd)) { gHalfWrittenHook = hook; }

PreferencesDomain::FileIdentity PreferencesDomain::IdentityOf(const struct stat& st) {
  FileIdentity identity;
  identity.exists = true;
  identity.device = st.st_dev;
  identity.inode = st.st_ino;
  identity.size = st.st_size;
  identity.modifiedNs = int64_t(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
  return identity;
}

PreferencesDomain::FileIdentity PreferencesDomain::StatFile() const {
  struct stat st{};
  return stat(path_.c_str(), &st) == 0 ? IdentityOf(st) : FileIdentity();
}

void PreferencesDomain::HoldLocked(int fd) {
  if (heldFd_ >= 0) close(heldFd_);
  heldFd_ = fd;
  struct stat st{};
  loaded_ = fd >= 0 && fstat(fd, &st) == 0 ? IdentityOf(st) : FileIdentity();
}

void PreferencesDomain::ApplyPendingLocked(PreferenceMap& values) const {
  for (const auto& [key, change] : pending_) {
    if (change.remove) {
      auto it = values.find(key);
      if (it != values.end()) values.erase(it);
    } else {
      values.insert_or_assign(key, change.value);
    }
  }
}

bool PreferencesDomain::RefreshLocked(bool force) {
  // The file read last is held open, so its inode cannot be handed to another file:
  // the same identity means the same file.
  if (!force && StatFile() == loaded_) return !writeRefused_;
  int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  std::string text;
  struct stat st{};
  const bool known = fd >= 0 && fstat(fd, &st) == 0;
  // Another user's file is not read at all: its values would be taken for the user's own,
  // the password cipher key among them.
  const bool foreign = known && st.st_uid != geteuid();
  bool oversized = known && !foreign && size_t(st.st_size) > kMaxFileBytes;
  if (fd < 0 ? errno != ENOENT : !oversized && !foreign && !ReadAll(fd, text, kMaxFileBytes)) {
    if (fd >= 0) close(fd);
    writeRefused_ = true;
    return false;
  }
  oversized = oversized || text.size() > kMaxFileBytes;
  PreferenceMap values;
  PreferencesText loaded;
  PreferencesFileState state =
      oversized || foreign ? PreferencesFileState::kDamaged : loaded.Load(text, values);
  if (state == PreferencesFileState::kUnknown) {
    if (fd >= 0) close(fd);
    writeRefused_ = true;
    return false;
  }
  writeRefused_ = false;
  oversized_ = oversized;
  foreign_ = foreign;
  if (oversized || foreign) {
    values.clear();
    loaded.Invalidate();
  } else if (state == PreferencesFileState::kDamaged && damagedText_.empty()) {
    damagedText_ = std::move(text);
  }
  text_ = std::move(loaded);
  ApplyPendingLocked(values);
  values_.swap(values);
  HoldLocked(fd);
  return true;
}

void PreferencesDomain::LoadIfNeededLocked() {
  int64_t now = NowCoarseNs();
  if (!everLoaded_) {
    everLoaded_ = true;
    KeepFolderPrivate(folder_);
    RefreshLocked(true);
  } else if (now >= nextCheckNs_) {
    RefreshLocked(false);
  }
  nextCheckNs_ = now + kRecheckNs;
}

bool PreferencesDomain::Get(std::string_view key, std::string* value) {
  std::lock_guard<std::mutex> guard(mutex_);
  LoadIfNeededLocked();
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  if (value) *value = it->second;
  return true;
}

bool PreferencesDomain::Contains(std::string_view key) { return Get(key, nullptr); }

void PreferencesDomain::Set(std::string_view key, std::string_view value) {
  std::lock_guard<std::mutex> guard(mutex_);
  LoadIfNeededLocked();
  auto it = values_.find(key);
  if (it != values_.end()) {
    it->second.assign(value);
  } else {
    values_.emplace(std::string(key), std::string(value));
  }
  pending_.insert_or_assign(std::string(key), Change{std::string(value), false});
}

bool PreferencesDomain::Remove(std::string_view key) {
  std::lock_guard<std::mutex> guard(mutex_);
  LoadIfNeededLocked();
  auto it = values_.find(key);
  if (it == values_.end()) return false;
  values_.erase(it);
  pending_.insert_or_assign(std::string(key), Change{std::string(), true});
  return true;
}

std::vector<std::string> PreferencesDomain::CopyKeyList() {
  std::lock_guard<std::mutex> guard(mutex_);
  LoadIfNeededLocked();
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

std::vector<std::string> PreferencesDomain::CopyKeysWithPrefix(std::string_view prefix) {
  std::vector<std::string> keys;
  VisitKeysWithPrefix(prefix, [&keys](const std::string& key, const std::string&) {
    keys.push_back(key);
    return true;
  });
  return keys;
}

void PreferencesDomain::VisitKeysWithPrefix(
    std::string_view prefix, const std::function<bool(const std::string& key, const std::string& value)>& visit) {
  std::lock_guard<std::mutex> guard(mutex_);
  LoadIfNeededLocked();
  // Of all spellings of the prefix the upper-case one orders first.
  std::string first(prefix);
  for (char& c : first)
    if (c >= 'a' && c <= 'z') c = char(c - ('a' - 'A'));
  for (auto it = values_.lower_bound(first); it != values_.end() && HasPrefixIgnoringCase(it->first, prefix); ++it)
    if (!visit(it->first, it->second)) break;
}

bool PreferencesDomain::LockFileLocked() {
  // A descriptor inherited over fork shares its lock with the parent: open one of our own.
  if (lockFd_ >= 0 && lockPid_ != getpid()) {
    close(lockFd_);
    lockFd_ = -1;
  }
  if (lockFd_ < 0) {
    if (!MakeFolders(folder_, kFolderMode)) return false;
    KeepFolderPrivate(folder_);
    std::string lockPath = path_ + ".lock";
    lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (lockFd_ < 0) return false;
    lockPid_ = getpid();
  }
  return flocktimed(lockFd_, LOCK_EX, kLockWaitMs) == 0;
}

void PreferencesDomain::UnlockFileLocked() {
  if (lockFd_ >= 0) flock(lockFd_, LOCK_UN);
}

bool PreferencesDomain::WriteFileLocked(const std::string& text) {
  int fd = -1;
  if (!ReplaceFile(SaveTargetOf(path_), text, true, &fd)) return false;
  HoldLocked(fd);
  return true;
}

// What could not be read of a damaged file is kept beside it before the first rewrite;
// a file too large to read is moved there whole.
bool PreferencesDomain::SetDamagedFileAsideLocked() {
  std::string target = SaveTargetOf(path_);
  if (target.empty()) return false;
  std::string aside = target + ".damaged";
  if (foreign_) {
    if (rename(target.c_str(), (target + ".foreign").c_str()) != 0) return false;
    foreign_ = false;
  } else if (oversized_) {
    if (rename(target.c_str(), aside.c_str()) != 0) return false;
    oversized_ = false;
  } else if (!damagedText_.empty() && ReplaceFile(aside, damagedText_, false, nullptr)) {
    damagedText_.clear();
  }
  return true;
}

std::string PreferencesDomain::GetFailure() {
  std::lock_guard<std::mutex> guard(mutex_);
  return failure_;
}

bool PreferencesDomain::Synchronize() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!everLoaded_) LoadIfNeededLocked();
  failure_.clear();
  auto failed = [this](const std::string& what) { failure_ = what + " (" + std::strerror(errno) + ")"; };
  if (!LockFileLocked()) {
    failed("The settings folder " + folder_ + " cannot be written");
    return false;
  }
  bool ok = RefreshLocked(false);
  if (!ok) failure_ = "The settings file " + path_ + " cannot be read, or was written by a later version";
  if (ok && !pending_.empty() && !SetDamagedFileAsideLocked()) {
    failed("The damaged settings file " + path_ + " cannot be set aside");
    ok = false;
  }
  if (ok && !pending_.empty()) {
    // A few changes are edited into the text; many at once, or a text not kept, mean
    // encoding every setting again.
    if (text_.IsValid() && pending_.size() <= kMaxEditedChanges) {
      for (const auto& [key, change] : pending_) {
        if (change.remove) {
          text_.Remove(key);
        } else {
          text_.Set(key, change.value);
        }
      }
    } else {
      text_.Encode(values_);
    }
    ok = WriteFileLocked(text_.GetText());
    if (ok) {
      pending_.clear();
    } else {
      failed("The settings file " + path_ + " cannot be written");
      text_.Invalidate();
    }
  }
  UnlockFileLocked();
  nextCheckNs_ = NowCoarseNs() + kRecheckNs;
  return ok;
}

}  // namespace platform::sys

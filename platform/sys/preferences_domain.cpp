#include "platform/sys/preferences_domain.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

namespace platform::sys {

namespace {

constexpr mode_t kFileMode = 0600;
constexpr mode_t kFolderMode = 0700;
// Another process's change shows up within this time without a synchronisation of ours.
constexpr int64_t kRecheckNs = 100'000'000;
// A holder of the lock file that does not let go (a stopped process) fails the
// synchronisation after this long instead of hanging the program.
constexpr int kLockWaitMs = 10'000;
// Up to this many changes are edited into the kept text of the file.
constexpr size_t kMaxEditedChanges = 32;

void (*gHalfWrittenHook)(int fd) = nullptr;

int64_t NowCoarseNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool MakeFolders(const std::string& folder) {
  struct stat st{};
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    std::string prefix = folder.substr(0, at);
    if (mkdir(prefix.c_str(), kFolderMode) != 0 && errno != EEXIST) return false;
  }
  return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteAll(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t written = write(fd, data, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    n -= size_t(written);
  }
  return true;
}

bool ReadAll(int fd, std::string& text) {
  text.clear();
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    text.append(buffer, size_t(n));
  }
}

// The file a save replaces: a link is followed, so that a settings file linked from
// elsewhere stays linked.
std::string SaveTarget(const std::string& path) {
  struct stat st{};
  if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char real[PATH_MAX];
    if (realpath(path.c_str(), real)) return real;
  }
  return path;
}

// Writes text as the whole content of target: temporary file beside it, fsync, rename,
// fsync of the folder. The target is untouched unless every step succeeded. On success
// the new file's descriptor is handed to *keep when asked for, else closed.
bool ReplaceFile(const std::string& target, const std::string& text, bool useHook, int* keep) {
  std::string folder = FolderOf(target);
  size_t slash = target.rfind('/');
  std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string temporary = folder + "/." + name + ".XXXXXX";
  int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  size_t half = useHook && gHalfWrittenHook ? text.size() / 2 : text.size();
  bool ok = fchmod(fd, kFileMode) == 0 && WriteAll(fd, text.data(), half);
  if (ok && half < text.size()) {
    gHalfWrittenHook(fd);
    ok = WriteAll(fd, text.data() + half, text.size() - half);
  }
  ok = ok && fsync(fd) == 0;
  if (!ok || rename(temporary.c_str(), target.c_str()) != 0) {
    close(fd);
    unlink(temporary.c_str());
    return false;
  }
  int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  if (keep) {
    *keep = fd;
  } else {
    close(fd);
  }
  return true;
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
  std::lock_guard<std::mutex> guard(mutex);
  auto& slot = (*domains)[domain];
  if (!slot) slot = std::make_unique<PreferencesDomain>(DefaultFolder(), domain);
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
  if (fd < 0 ? errno != ENOENT : !ReadAll(fd, text)) {
    if (fd >= 0) close(fd);
    writeRefused_ = true;
    return false;
  }
  PreferenceMap values;
  PreferencesText loaded;
  PreferencesFileState state = loaded.Load(text, values);
  if (state == PreferencesFileState::kUnknown) {
    if (fd >= 0) close(fd);
    writeRefused_ = true;
    return false;
  }
  writeRefused_ = false;
  if (state == PreferencesFileState::kDamaged && damagedText_.empty()) damagedText_ = std::move(text);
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
    if (!MakeFolders(folder_)) return false;
    std::string lockPath = path_ + ".lock";
    lockFd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, kFileMode);
    if (lockFd_ < 0) return false;
    lockPid_ = getpid();
  }
  int waitedMs = 0;
  for (int pause = 1;; pause = pause < 8 ? pause * 2 : 8) {
    if (flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK || waitedMs >= kLockWaitMs) return false;
    timespec step{0, long(pause) * 1'000'000};
    nanosleep(&step, nullptr);
    waitedMs += pause;
  }
}

void PreferencesDomain::UnlockFileLocked() {
  if (lockFd_ >= 0) flock(lockFd_, LOCK_UN);
}

void PreferencesDomain::RemoveStaleTemporaryFilesLocked() {
  if (cleanedTemporaryFiles_) return;
  cleanedTemporaryFiles_ = true;
  std::string target = SaveTarget(path_);
  std::string folder = FolderOf(target);
  std::string name = target.substr(target.rfind('/') + 1);
  // Under the lock no other writer is busy: a temporary file left now was left by a
  // writer that died.
  std::string prefix = "." + name + ".";
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    std::string_view entryName = entry->d_name;
    if (entryName.size() == prefix.size() + 6 && entryName.substr(0, prefix.size()) == prefix)
      unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

bool PreferencesDomain::WriteFileLocked(const std::string& text) {
  int fd = -1;
  if (!ReplaceFile(SaveTarget(path_), text, true, &fd)) return false;
  HoldLocked(fd);
  return true;
}

bool PreferencesDomain::Synchronize() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (!everLoaded_) LoadIfNeededLocked();
  if (!LockFileLocked()) return false;
  bool ok = RefreshLocked(false);
  if (ok && (!pending_.empty())) {
    RemoveStaleTemporaryFilesLocked();
    // What could not be read of a damaged file is kept beside it before the rewrite.
    if (!damagedText_.empty() && ReplaceFile(path_ + ".damaged", damagedText_, false, nullptr)) damagedText_.clear();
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
      text_.Invalidate();
    }
  }
  UnlockFileLocked();
  nextCheckNs_ = NowCoarseNs() + kRecheckNs;
  return ok;
}

}  // namespace platform::sys

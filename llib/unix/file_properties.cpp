// Tests and properties of files and of the volumes that hold them.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "llib/gen/string_short.h"
#include "llib/unix/file.h"
#include "llib/unix/open_file.h"

namespace {

bool Stat(const char* path, struct stat& st) { return path != nullptr && path[0] != 0 && stat(path, &st) == 0; }

// The file system type of the mount that holds st_dev, from the kernel's mount table.
bool MountFileSystemType(dev_t device, char* type, size_t size) {
  FILE* table = fopen("/proc/self/mountinfo", "re");
  if (!table) return false;
  char line[8192];
  bool found = false;
  while (!found && fgets(line, sizeof line, table)) {
    unsigned major = 0, minor = 0;
    // id parent major:minor root mount-point options... - type source
    if (sscanf(line, "%*u %*u %u:%u", &major, &minor) != 2) continue;
    if (makedev(major, minor) != device) continue;
    const char* dash = strstr(line, " - ");
    if (!dash) continue;
    if (sscanf(dash + 3, "%255s", type) == 1 && size > 0) found = true;
  }
  fclose(table);
  return found;
}

bool IsNetworkFileSystem(const char* type) {
  static const char* const kNetwork[] = {"nfs",    "nfs4",       "cifs",        "smb3",       "smbfs",
                                         "ncpfs",  "afs",        "ceph",        "9p",         "glusterfs",
                                         "lustre", "davfs",      "fuse.sshfs",  "fuse.rclone", "fuse.s3fs",
                                         "gvfsd-fuse", "fuse.gvfsd-fuse", "fuse.davfs2", "fuse.glusterfs"};
  for (const char* network : kNetwork)
    if (strcmp(type, network) == 0) return true;
  return false;
}

// 1 when the sysfs attribute file holds "1".
bool SysfsFlag(const char* path) {
  FILE* f = fopen(path, "re");
  if (!f) return false;
  int c = fgetc(f);
  fclose(f);
  return c == '1';
}

}  // namespace

bool LFile::TestFileExists(const char* path) { return path != nullptr && path[0] != 0 && access(path, F_OK) == 0; }

bool LFile::IsFile(const char* path) {
  struct stat st;
  return Stat(path, st) && S_ISREG(st.st_mode);
}

bool LFile::IsFolder(const char* path) {
  struct stat st;
  return Stat(path, st) && S_ISDIR(st.st_mode);
}

bool LFile::IsSameFile(const char* a, const char* b) {
  struct stat sa, sb;
  return Stat(a, sa) && Stat(b, sb) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool LFile::IsOnSameDrive(const char* a, const char* b) {
  struct stat sa, sb;
  return Stat(a, sa) && Stat(b, sb) && sa.st_dev == sb.st_dev;
}

bool LFile::TestFileReadOnly(const char* path) { return TestFileExists(path) && access(path, W_OK) != 0; }

bool LFile::TestFileLocked(const char* path) {
  if (path == nullptr || path[0] == 0) return false;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  int flags = 0;
  bool locked = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & FS_IMMUTABLE_FL) != 0;
  close(fd);
  return locked;
}

bool LFile::TestFolderWritable(const char* folder) {
  LStringShortTemplate<char> name;
  name.sprintf("%d__wt", static_cast<int>(gettid()));
  LFilePathBuffer probe;
  if (!_MakeFilePath(probe, folder, name.GetString())) return false;
  LWriteFile file;
  if (!file.OpenNew(probe)) return false;
  file.Close();
  unlink(probe);
  return true;
}

bool LFile::TestFileShareWriteBlocked(const char* path) {
  if (path == nullptr || path[0] == 0) return false;
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return false;
  int rc;
  do {
    rc = flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  bool blocked = rc != 0 && errno == EWOULDBLOCK;
  close(fd);
  return blocked;
}

bool LFile::IsErrorAlreadyExists() { return errno == EEXIST; }

uint64_t LFile::GetFileSizeBytes64(const char* path) {
  struct stat st;
  return Stat(path, st) ? static_cast<uint64_t>(st.st_size) : 0;
}

bool LFile::GetFileModifiedTime(long& out, const char* path) {
  struct stat st;
  if (!Stat(path, st)) return false;
  out = static_cast<long>(st.st_mtime);
  return true;
}

bool LFile::GetFileSizeAndModifiedTime(uint64_t& size, long& modified, const char* path) {
  struct stat st;
  if (!Stat(path, st)) return false;
  size = static_cast<uint64_t>(st.st_size);
  modified = static_cast<long>(st.st_mtime);
  return true;
}

long LFile::GetFileModifiedTime(const char* path) {
  long t = 0;
  return GetFileModifiedTime(t, path) ? t : 0;
}

bool LFile::GetFileCreateTime(long& out, const char* path) {
  if (path == nullptr || path[0] == 0) return false;
  struct statx st;
  if (statx(AT_FDCWD, path, 0, STATX_BTIME | STATX_MTIME, &st) != 0) return false;
  out = static_cast<long>((st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec);
  return true;
}

long LFile::GetFileCreateTime(const char* path) {
  long t = 0;
  return GetFileCreateTime(t, path) ? t : 0;
}

void LFile::GetFileCreateAndModifiedTime(long& created, long& modified, const char* path) {
  created = modified = 0;
  struct statx st;
  if (path == nullptr || path[0] == 0 || statx(AT_FDCWD, path, 0, STATX_BTIME | STATX_MTIME, &st) != 0) return;
  modified = static_cast<long>(st.stx_mtime.tv_sec);
  created = static_cast<long>((st.stx_mask & STATX_BTIME) ? st.stx_btime.tv_sec : st.stx_mtime.tv_sec);
}

uint64_t LFile::GetDriveFreeSpace(const char* path) {
  struct statvfs st;
  if (!TestFileExists(path)) path = "/";
  if (statvfs(path, &st) != 0) return 0;
  return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

bool LFile::IsDiskFullError(int error) { return error == ENOSPC || error == EDQUOT; }

bool LFile::GetVolumeMountPoint(LFilePathBuffer& out, const char* path) {
  out[0] = 0;
  if (path == nullptr || path[0] == 0) return false;
  char real[PATH_MAX];
  if (!realpath(path, real)) return false;
  struct stat st;
  if (stat(real, &st) != 0) return false;
  // Climb while the parent lies on the same device: the last such folder is the mount.
  size_t n = strlen(real);
  while (n > 1) {
    size_t cut = n;
    while (cut > 0 && real[cut - 1] != '/') --cut;
    size_t parentLength = cut > 1 ? cut - 1 : 1;
    char saved = real[parentLength];
    real[parentLength] = 0;
    struct stat parent;
    bool same = stat(real, &parent) == 0 && parent.st_dev == st.st_dev;
    real[parentLength] = saved;
    if (!same) break;
    n = parentLength;
    real[n] = 0;
  }
  real[n] = 0;
  return _MakeFilePath(out, "", real);
}

uint32_t LFile::GetVolumeAttributes(const char* path) {
  struct stat st;
  if (!Stat(path, st)) return 0;
  char type[256] = "";
  if (MountFileSystemType(st.st_dev, type, sizeof type) && IsNetworkFileSystem(type)) return 0;
  // Memory and overlay file systems have no block device: they count as internal.
  if (major(st.st_dev) == 0) return kVolumeInternalBus;
  char link[128], device[PATH_MAX];
  snprintf(link, sizeof link, "/sys/dev/block/%u:%u", major(st.st_dev), minor(st.st_dev));
  if (!realpath(link, device)) return kVolumeInternalBus;
  uint32_t bits = 0;
  if (strstr(device, "/usb") || strstr(device, "/firewire") || strstr(device, "/thunderbolt"))
    bits |= kVolumeExternalBus;
  else
    bits |= kVolumeInternalBus;
  // A partition's removable flag sits on its whole disk, one folder up.
  char flag[PATH_MAX + 32];
  snprintf(flag, sizeof flag, "%s/removable", device);
  bool removable = SysfsFlag(flag);
  if (!removable) {
    snprintf(flag, sizeof flag, "%s/../removable", device);
    removable = SysfsFlag(flag);
  }
  if (removable) bits |= kVolumeRemovable;
  return bits;
}

bool LFile::IsOnNetworkMount(const char* path, const char* mountTable) {
  if (path == nullptr || path[0] != '/') return false;
  // A folder not made yet lies on the mount of its nearest existing parent.
  std::string folder = path;
  char real[PATH_MAX];
  while (!realpath(folder.c_str(), real)) {
    size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || folder == "/") return false;
    folder.resize(slash > 0 ? slash : 1);
  }
  FILE* table = fopen(mountTable, "re");
  if (!table) return false;
  const size_t length = strlen(real);
  size_t best = 0;
  bool network = false;
  char line[8192], point[4096], type[256];
  while (fgets(line, sizeof line, table)) {
    if (sscanf(line, "%*s %4095s %255s", point, type) != 2) continue;
    // Octal escapes stand for blanks and backslashes in mount points.
    std::string mount;
    for (const char* c = point; *c; ++c) {
      if (c[0] == '\\' && c[1] >= '0' && c[1] <= '7' && c[2] >= '0' && c[2] <= '7' && c[3] >= '0' && c[3] <= '7') {
        mount += char((c[1] - '0') * 64 + (c[2] - '0') * 8 + (c[3] - '0'));
        c += 3;
      } else {
        mount += *c;
      }
    }
    while (mount.size() > 1 && mount.back() == '/') mount.pop_back();
    const size_t n = mount.size();
    const bool holds = mount == "/" || (length >= n && strncmp(real, mount.c_str(), n) == 0 &&
                                        (real[n] == '/' || real[n] == 0));
    // The later of two equal mount points is the one on top.
    if (holds && n >= best) {
      best = n;
      network = IsNetworkFileSystem(type);
    }
  }
  fclose(table);
  return network;
}

bool LFile::IsPathInSandbox(const char*) { return false; }

bool LFile::SetNonInheritable(int fd) {
  if (fd == -1) return false;
  int flags = fcntl(fd, F_GETFD);
  return flags != -1 && fcntl(fd, F_SETFD, flags | FD_CLOEXEC) == 0;
}

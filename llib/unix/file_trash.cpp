// The desktop's trash (freedesktop.org trash specification, the home trash): the item
// goes to Trash/files under a free name, and Trash/info gets a .trashinfo file with its
// old place, so the file manager can put it back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "llib/gen/text_functions.h"
#include "llib/unix/file.h"
#include "llib/unix/user_special_folder.h"

namespace {

// Percent-encoding of a path for the Path key; '/' and the unreserved characters stay.
std::string EncodeTrashPath(const char* path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char* p = path; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || strchr("/-_.~", c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// The item's absolute path; a link in the last place is the item itself, not its target.
bool AbsolutePath(const char* path, std::string& out) {
  // Both parts are copied into path buffers: a longer path is refused, never cut.
  if (strlen(path) >= kLFilePathSize) return false;
  LFilePathBuffer folder, file;
  const char* slash = strrchr(path, '/');
  if (slash) {
    size_t n = static_cast<size_t>(slash - path);
    memcpy(folder, path, n);
    folder[n == 0 ? 1 : n] = 0;
    if (n == 0) folder[0] = '/';
    tstrcpy(file, slash + 1);
  } else {
    tstrcpy(folder, ".");
    tstrcpy(file, path);
  }
  if (file[0] == 0 || strcmp(file, ".") == 0 || strcmp(file, "..") == 0) return false;
  char real[PATH_MAX];
  if (!realpath(folder, real)) return false;
  out = std::string(real) + (strcmp(real, "/") == 0 ? "" : "/") + file;
  return out.size() < kLFilePathSize;
}

std::string CandidateName(const std::string& name, int number) {
  if (number == 1) return name;
  // "clip.mov" -> "clip.2.mov"; a leading dot starts no extension.
  size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return name + "." + std::to_string(number);
  return name.substr(0, dot) + "." + std::to_string(number) + name.substr(dot);
}

// A trash folder: its "files" and "info" folders and the folder that a relative Path
// key starts from (empty: the key is absolute).
struct TrashPlace {
  std::string files, info, top;
};

bool MakeTrash(const std::string& trash, const std::string& top, TrashPlace& place) {
  place = {trash + "/files", trash + "/info", top};
  mkdir(trash.c_str(), 0700);
  mkdir(place.files.c_str(), 0700);
  mkdir(place.info.c_str(), 0700);
  // Ours alone: a link or another user's folder planted there would receive our files.
  struct stat st;
  return lstat(trash.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && LFile::IsFolder(place.files.c_str()) &&
         LFile::IsFolder(place.info.c_str());
}

bool HomeTrash(TrashPlace& place) {
  LFilePathBuffer data;
  if (!LGetUserSpecialFolder(kLFolderApplicationSupport, data)) return false;
  mkdir(data, 0700);
  return MakeTrash(std::string(data) + "/Trash", "", place);
}

// The trash of the volume that holds the item, so a large file is not copied to the home
// volume: $top/.Trash/$uid when the administrator made a shared .Trash (sticky, no link),
// else $top/.Trash-$uid.
bool VolumeTrash(const std::string& absolute, TrashPlace& place) {
  LFilePathBuffer top;
  std::string folder = absolute.substr(0, absolute.rfind('/'));
  if (!LFile::GetVolumeMountPoint(top, folder.empty() ? "/" : folder.c_str())) return false;
  std::string base = strcmp(top, "/") == 0 ? "" : top;
  std::string uid = std::to_string(getuid());
  struct stat st;
  std::string shared = base + "/.Trash";
  if (lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX) &&
      MakeTrash(shared + "/" + uid, top, place))
    return true;
  return MakeTrash(base + "/.Trash-" + uid, top, place);
}

bool TrashInto(const TrashPlace& place, const char* path, const std::string& absolute) {
  std::string name = absolute.substr(absolute.rfind('/') + 1);
  std::string key = absolute;
  if (!place.top.empty()) {
    size_t skip = place.top == "/" ? 1 : place.top.size() + 1;
    key = absolute.substr(skip);
  }
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char date[32];
  strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  std::string record = "[Trash Info]\nPath=" + EncodeTrashPath(key.c_str()) + "\nDeletionDate=" + date + "\n";

  // The info file reserves the name: made exclusively, it cannot clash with another.
  for (int number = 1; number < 10000; ++number) {
    std::string candidate = CandidateName(name, number);
    LFilePathBuffer infoPath, target;
    if (!LFile::_MakeFilePath(infoPath, place.info.c_str(), candidate.c_str(), ".trashinfo") ||
        !LFile::_MakeFilePath(target, place.files.c_str(), candidate.c_str()))
      return false;
    int fd = open(infoPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    struct stat existing;
    if (lstat(target, &existing) == 0) {
      // A file left in the trash without its info file: keep it, take another name.
      close(fd);
      unlink(infoPath);
      continue;
    }
    bool written = write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    close(fd);
    if (written && LFile::MoveFile(path, target)) return true;
    unlink(infoPath);
    return false;
  }
  return false;
}

}  // namespace

bool LFile::DeleteToRecycleBin(const char* path) {
  if (path == nullptr || path[0] == 0) return false;
  struct stat item;
  if (lstat(path, &item) != 0) return false;
  std::string absolute;
  if (!AbsolutePath(path, absolute)) return false;
  TrashPlace home, volume;
  struct stat trash;
  bool haveHome = HomeTrash(home);
  if (haveHome && stat(home.files.c_str(), &trash) == 0 && trash.st_dev == item.st_dev)
    return TrashInto(home, path, absolute);
  if (VolumeTrash(absolute, volume) && TrashInto(volume, path, absolute)) return true;
  // No trash of its own on that volume: the home trash takes a copy.
  return haveHome && TrashInto(home, path, absolute);
}

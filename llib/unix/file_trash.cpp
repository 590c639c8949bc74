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

}  // namespace

bool LFile::DeleteToRecycleBin(const char* path) {
  if (path == nullptr || path[0] == 0) return false;
  struct stat st;
  if (lstat(path, &st) != 0) return false;
  std::string absolute;
  if (!AbsolutePath(path, absolute)) return false;

  LFilePathBuffer data, trash, files, info;
  if (!LGetUserSpecialFolder(kLFolderApplicationSupport, data) || !_MakeFilePath(trash, data, "Trash") ||
      !_MakeFilePath(files, trash, "files") || !_MakeFilePath(info, trash, "info"))
    return false;
  mkdir(trash, 0700);
  mkdir(files, 0700);
  mkdir(info, 0700);
  if (!IsFolder(files) || !IsFolder(info)) return false;

  std::string name = absolute.substr(absolute.rfind('/') + 1);
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  char date[32];
  strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  std::string record = "[Trash Info]\nPath=" + EncodeTrashPath(absolute.c_str()) + "\nDeletionDate=" + date + "\n";

  // The info file reserves the name: made exclusively, it cannot clash with another.
  for (int number = 1; number < 10000; ++number) {
    std::string candidate = CandidateName(name, number);
    LFilePathBuffer infoPath, target;
    if (!_MakeFilePath(infoPath, info, candidate.c_str(), ".trashinfo") ||
        !_MakeFilePath(target, files, candidate.c_str()))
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
    if (written && MoveFile(path, target)) return true;
    unlink(infoPath);
    return false;
  }
  return false;
}

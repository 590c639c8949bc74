// Unique temporary files and folders in the per-user temporary folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "llib/unix/file.h"

// Creates empty files and folders under unique names by filling in the X's of a "0XXXXXX"
// template; any failure returns false and empties the caller's buffer.
bool LFile::GetTempFilePath(const char* folder, LFilePathBuffer& out, const char* extension) {
  if (extension == nullptr) extension = "";
  // An extension with a separator would put the file in another folder.
  if (strchr(extension, '/') != nullptr || !_MakeFilePath(out, folder, "0XXXXXX", extension)) {
    out[0] = 0;
    return false;
  }
  // The suffix length tells mkostemps where the X's end, and the name is completed in place.
  int fd = mkostemps(out, static_cast<int>(strlen(extension)), O_CLOEXEC);
  if (fd < 0) {
    out[0] = 0;
    return false;
  }
  // mkostemps creates the file with 0600; here it gets the usual mode, for example 0640 under a
  // mask of 027.
  fchmod(fd, 0644 & ~static_cast<mode_t>(GetFileCreationMask()));
  close(fd);
  return true;
}

bool LFile::GetTempFilePath(LFilePathBuffer& out) { return GetTempFilePathWithExt(out, ""); }

bool LFile::GetTempFilePathWithExt(LFilePathBuffer& out, const char* extension) {
  LFilePathBuffer folder;
  if (!GetTempFolder(folder)) {
    out[0] = 0;
    return false;
  }
  return GetTempFilePath(folder, out, extension);
}

bool LFile::GetTempSubFolder(LFilePathBuffer& out) {
  LFilePathBuffer folder;
  if (!GetTempFolder(folder) || !_MakeFilePath(out, folder, "0XXXXXX") || mkdtemp(out) == nullptr) {
    out[0] = 0;
    return false;
  }
  return true;
}

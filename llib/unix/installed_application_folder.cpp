/*
 * The running program's path comes from /proc/self/exe; cutting its file name gives the program's
 * folder, from which the resources folder and then its sub-folder are derived, each function
 * building on the one before.
 */
#include "llib/unix/installed_application_folder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

bool LGetInstalledApplicationFolder(LFilePathBuffer& out) {
  out[0] = 0;
  char exe[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) return false;
  // readlink writes no terminator; the size passed leaves one byte for it.
  exe[n] = 0;
  char* slash = strrchr(exe, '/');
  if (!slash) return false;
  *slash = 0;
  // A program directly under the root leaves an empty string here.
  return LFile::_MakeFilePath(out, "", exe[0] ? exe : "/");
}

bool LGetInstalledApplicationResourcesFolder(char* out, size_t size) {
  if (size == 0) return false;
  out[0] = 0;
  LFilePathBuffer bin, candidate;
  char real[PATH_MAX];
  if (!LGetInstalledApplicationFolder(bin) || !LFile::_MakeFilePath(candidate, bin, "../share/qumara") ||
      !realpath(candidate, real) || !LFile::IsFolder(real))
    return false;
  size_t length = strlen(real);
  // A path of 10 characters needs size 11; one that does not fit is refused, not cut.
  if (length >= size) return false;
  memcpy(out, real, length + 1);
  return true;
}

bool LGetInstalledApplicationLXAResourcesFolder(LFilePathBuffer& out) {
  LFilePathBuffer folder;
  if (!LGetInstalledApplicationResourcesFolder(folder, sizeof folder)) {
    out[0] = 0;
    return false;
  }
  return LFile::_MakeFilePath(out, folder, "resources");
}

/*
 * Finds the resources folder and builds checked paths below it. Both file lookups start from
 * LGuiGetResourcesFolder, so a folder named by LGuiSetResourcesFolder redirects them too.
 */
#include "llib/unix/resources_folder.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

#include "llib/unix/installed_application_folder.h"

namespace {

// Guards gFolder; it is held only while the name is copied or replaced, not during the search for
// the installed folder.
std::mutex gFolderLock;
std::string gFolder;

}  // namespace

bool LGuiGetResourcesFolder(LFilePathBuffer& out) {
  {
    std::lock_guard<std::mutex> hold(gFolderLock);
    if (!gFolder.empty()) {
      // A named folder that does not fit with its terminator is a failure; the installed one is
      // not tried instead.
      if (gFolder.size() >= sizeof out) return false;
      memcpy(out, gFolder.c_str(), gFolder.size() + 1);
      return true;
    }
  }
  if (LGetInstalledApplicationLXAResourcesFolder(out)) return true;
#ifdef QM_SOURCE_RESOURCES_FOLDER
  // A program run from the build tree (tools/run, the tests) has no installed folder: it
  // takes the source tree's.
  if (LFile::IsFolder(QM_SOURCE_RESOURCES_FOLDER) && sizeof QM_SOURCE_RESOURCES_FOLDER <= sizeof out) {
    memcpy(out, QM_SOURCE_RESOURCES_FOLDER, sizeof QM_SOURCE_RESOURCES_FOLDER);
    return true;
  }
#endif
  out[0] = 0;
  return false;
}

void LGuiSetResourcesFolder(const char* folder) {
  std::lock_guard<std::mutex> hold(gFolderLock);
  gFolder = folder ? folder : "";
}

bool LGuiGetReadmeFile(LFilePathBuffer& out) {
  out[0] = 0;
  LFilePathBuffer folder, file;
  char real[PATH_MAX];
  // realpath resolves the ".." as well as links, and its result may be longer than the path given,
  // so the length is checked again.
  if (!LGuiGetResourcesFolder(folder) || !LFile::_MakeFilePath(file, folder, "../README.md") ||
      realpath(file, real) == nullptr || !LFile::IsFile(real) || strlen(real) >= sizeof out)
    return false;
  memcpy(out, real, strlen(real) + 1);
  return true;
}

// The longest int, "-2147483648", needs 12 bytes with its terminator and fits the 16.
LGuiResourceName::LGuiResourceName(int id) { snprintf(text, sizeof text, "%d", id); }

bool LGuiFindResourceFile(LFilePathBuffer& out, const char* subFolder, const char* name, const char* extension) {
  out[0] = 0;
  LFilePathBuffer folder;
  if (!name || !*name || !LGuiGetResourcesFolder(folder)) return false;
  // A name never leaves its folder.
  if (strchr(name, '/') || strcmp(name, "..") == 0) return false;
  int n = snprintf(out, sizeof out, "%s/%s/%s.%s", folder, subFolder, name, extension);
  // snprintf returns the length it needed, so a value of at least the buffer's size means a cut
  // path, which is cleared.
  if (n < 0 || size_t(n) >= sizeof out) {
    out[0] = 0;
    return false;
  }
  // When no such file exists the result is false, but out keeps the path that was tried.
  return LFile::IsFile(out);
}

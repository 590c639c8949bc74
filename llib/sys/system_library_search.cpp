/*
 * Answers a soname with the path of the first regular file of that name in an ordered list of
 * folders. SearchFolders builds the list anew for each search, LD_LIBRARY_PATH before the fixed
 * system folders, and LFindSystemLibrary probes it from front to back, so the order of the list
 * decides which of several copies wins.
 */
#include "llib/sys/system_library_search.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

#if defined(__x86_64__)
constexpr const char* kTriplet = "x86_64-linux-gnu";
#elif defined(__aarch64__)
constexpr const char* kTriplet = "aarch64-linux-gnu";
#elif defined(__i386__)
constexpr const char* kTriplet = "i386-linux-gnu";
#else
constexpr const char* kTriplet = "";
#endif

std::vector<std::string> SearchFolders() {
  std::vector<std::string> folders;
  if (const char* path = getenv("LD_LIBRARY_PATH")) {
    std::string list = path;
    // An empty entry, as in "/a::/b", has end equal to at and is skipped. After the last entry at
    // becomes size + 1, which ends the loop.
    for (size_t at = 0; at <= list.size();) {
      size_t end = list.find(':', at);
      if (end == std::string::npos) end = list.size();
      // The loader would take a relative entry from the current folder; we never do.
      if (end > at && list[at] == '/') folders.push_back(list.substr(at, end - at));
      at = end + 1;
    }
  }
  std::string triplet = kTriplet;
  for (const char* base : {"/lib", "/usr/lib", "/usr/local/lib"}) {
    // The architecture's folder goes before its base: on x86_64 "/lib/x86_64-linux-gnu" is tried
    // before "/lib".
    if (!triplet.empty()) folders.push_back(std::string(base) + "/" + triplet);
    folders.push_back(base);
  }
  folders.push_back("/lib64");
  folders.push_back("/usr/lib64");
  return folders;
}

}  // namespace

bool LFindSystemLibrary(const char* soname, LFilePathBuffer& out) {
  out[0] = 0;
  // A name with a slash would be a path of its own and could lead out of the search folders.
  if (soname == nullptr || soname[0] == 0 || std::string(soname).find('/') != std::string::npos) return false;
  for (const std::string& folder : SearchFolders()) {
    LFilePathBuffer path;
    struct stat st{};
    // stat follows symbolic links, so a link to a versioned library file counts, while a dangling
    // link or a folder of that name lets the search go on.
    if (LFile::_MakeFilePath(path, folder.c_str(), soname) && stat(path, &st) == 0 && S_ISREG(st.st_mode))
      return LFile::_MakeFilePath(out, "", path);
  }
  return false;
}

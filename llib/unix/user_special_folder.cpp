/*
 * Turns a folder kind into a path by looking it up in a table, which says whether the desktop's
 * answer comes from an environment variable or from user-dirs.dirs. Without a usable answer the
 * usual name is joined to the home folder, so a lookup fails early when no home can be found. The
 * three-argument overload builds on the plain lookup, adds a caller's fallback name and makes the
 * folder when it is missing.
 */
#include "llib/unix/user_special_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sys/atomic_save.h"

namespace {

struct KindName {
  unsigned kind;
  const char* environment;  // base folder variable, or the key in user-dirs.dirs
  bool baseFolder;
  const char* fallback;     // under the home folder
};

const KindName kKinds[] = {
    {kLFolderCaches, "XDG_CACHE_HOME", true, ".cache"},
    {kLFolderApplicationSupport, "XDG_DATA_HOME", true, ".local/share"},
    {kLFolderDocuments, "XDG_DOCUMENTS_DIR", false, "Documents"},
    {kLFolderDesktop, "XDG_DESKTOP_DIR", false, "Desktop"},
    {kLFolderDownloads, "XDG_DOWNLOAD_DIR", false, "Downloads"},
    {kLFolderMovies, "XDG_VIDEOS_DIR", false, "Videos"},
    {kLFolderMusic, "XDG_MUSIC_DIR", false, "Music"},
    {kLFolderPictures, "XDG_PICTURES_DIR", false, "Pictures"},
};

// A line KEY="$HOME/sub" or KEY="/abs" of user-dirs.dirs.
bool UserDirsEntry(const char* key, const char* home, std::string& out) {
  LFilePathBuffer config;
  // An unset or relative XDG_CONFIG_HOME gives way to .config under the home folder.
  const char* base = getenv("XDG_CONFIG_HOME");
  bool made = base && base[0] == '/' ? LFile::_MakeFilePath(config, base, "user-dirs.dirs")
                                     : LFile::_MakeFilePath(config, home, ".config/user-dirs.dirs");
  if (!made) return false;
  FILE* f = fopen(config, "re");
  if (!f) return false;
  char line[kLFilePathSize + 64];
  size_t keyLength = strlen(key);
  bool found = false;
  while (!found && fgets(line, sizeof line, f)) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    // The equals sign must follow at once, so a longer key that merely begins with this one does
    // not match. A line starting with # fails the comparison as well.
    if (strncmp(p, key, keyLength) != 0 || p[keyLength] != '=') continue;
    p += keyLength + 1;
    if (*p != '"') continue;
    const char* end = strchr(++p, '"');
    if (!end) continue;
    std::string value(p, end);
    // With home /home/u, "$HOME/Clips" becomes /home/u/Clips and a bare "$HOME" the home folder
    // itself. "$HOMES/x" is passed over, because the character at index 5 is not a slash.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      out = home + value.substr(5);
      found = true;
    } else if (!value.empty() && value[0] == '/') {
      out = value;
      found = true;
    }
  }
  fclose(f);
  return found;
}

}  // namespace

bool LGetUserHomeFolder(LFilePathBuffer& out) {
  const char* home = getenv("HOME");
  if (home && home[0] == '/') return LFile::_MakeFilePath(out, "", home);
  passwd entry;
  passwd* found = nullptr;
  // Holds the strings that entry points to, so pw_dir has to be used before this function returns.
  char buffer[4096];
  if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir &&
      found->pw_dir[0] == '/')
    return LFile::_MakeFilePath(out, "", found->pw_dir);
  out[0] = 0;
  return false;
}

bool LGetUserSpecialFolder(unsigned kind, LFilePathBuffer& out) {
  out[0] = 0;
  LFilePathBuffer home;
  if (!LGetUserHomeFolder(home)) return false;
  for (const KindName& k : kKinds) {
    if (k.kind != kind) continue;
    std::string answer;
    if (k.baseFolder) {
      // Relative values are to be ignored, as the base-folder rules say.
      const char* value = getenv(k.environment);
      if (value && value[0] == '/') answer = value;
    } else {
      UserDirsEntry(k.environment, home, answer);
    }
    // Trailing slashes go, so "/data/" becomes "/data", while a lone "/" stays as it is.
    if (!answer.empty()) {
      while (answer.size() > 1 && answer.back() == '/') answer.pop_back();
      return LFile::_MakeFilePath(out, "", answer.c_str());
    }
    return LFile::_MakeFilePath(out, home, k.fallback);
  }
  return false;
}

bool LGetUserSpecialFolder(LFilePathBuffer& out, unsigned kind, const char* fallbackName) {
  LFilePathBuffer home;
  bool made = LGetUserSpecialFolder(kind, out) ||
              (fallbackName != nullptr && LGetUserHomeFolder(home) && LFile::_MakeFilePath(out, home, fallbackName));
  if (!made) return false;
  struct stat st;
  // An existing folder is accepted with the permissions it has; the modes below apply only to
  // folders made here. stat follows links, so a link to a folder counts as one.
  if (stat(out, &st) == 0) return S_ISDIR(st.st_mode);
  // Other users have no business in caches or the program's data.
  bool isPrivate = kind == kLFolderCaches || kind == kLFolderApplicationSupport;
  return platform::sys::MakeFolders(out, isPrivate ? 0700 : 0755);
}

/*
 * Finds run-time components by name, installs the shipped ones into the user's folder and looks
 * after the permissions there. A lookup goes through LComponentIsComponentInstalled, which picks
 * the source by name: system libraries, FFmpeg sets, decoder programs or the program's own files.
 * What is taken from a components folder has to pass LComponentIsSafeToLoad, so code that others
 * may change counts as absent. The installer asks the lookup first and copies what it does not
 * find, so both must agree on the names.
 */
#include "llib/sys/components.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "llib/gen/string_long.h"
#include "llib/gen/text_functions.h"
#include "llib/sys/system_library_search.h"
#include "llib/sys/user_warning.h"
#include "llib/unix/installed_application_folder.h"
#include "llib/unix/zip_file.h"

namespace {

// The program's own components and the files they are on this system.
struct OwnComponent {
  const char* name;
  const char* file;
};
constexpr OwnComponent kOwnComponents[] = {
    {"lamebridge_dylib", "lamebridge.so"},
    {"qtcapshim6", "qtcapshim6.so"},
};

// Decoder programs are Debian's own; every other decoder name stays not installed.
struct DecoderProgram {
  const char* name;
  const char* program;
};
constexpr DecoderProgram kDecoderPrograms[] = {
    {"oggread2", "/usr/bin/oggdec"}, {"oggread", "/usr/bin/oggdec"}, {"flacpack", "/usr/bin/flac"},
    {"aacread2", "/usr/bin/ffmpeg"}, {"wmaread", "/usr/bin/ffmpeg"},
};

struct DecoderOverride {
  std::string name;
  std::string program;
};

std::mutex& OverridesLock() {
  static std::mutex lock;
  return lock;
}

std::vector<DecoderOverride>& Overrides() {
  static std::vector<DecoderOverride> overrides;
  return overrides;
}

// The program standing for a decoder name; true when there is one (installed or not).
bool FindDecoderProgram(const char* name, LFilePathBuffer& program) {
  {
    // Overrides win over the fixed table; the inner block gives the lock back before that table,
    // which is constant, is read. Joining with an empty folder serves as a copy into the path
    // buffer.
    std::lock_guard<std::mutex> hold(OverridesLock());
    for (const DecoderOverride& o : Overrides())
      if (o.name == name) return LFile::_MakeFilePath(program, "", o.program.c_str());
  }
  for (const DecoderProgram& d : kDecoderPrograms)
    if (strcmp(d.name, name) == 0) return LFile::_MakeFilePath(program, "", d.program);
  return false;
}

// Every list ends with a null entry, which stops the loops over it, and begins with libavcodec,
// since the path of the first entry is the one a lookup reports.
const char* const kFFmpegNewest[] = {"libavcodec.so.59", "libavformat.so.59", "libavutil.so.57", "libswscale.so.6",
                                     "libswresample.so.4", nullptr};
const char* const kFFmpeg11To16[] = {"libavcodec.so.59", "libavdevice.so.59", "libavfilter.so.8",
                                     "libavformat.so.59", "libavutil.so.57",   "libswscale.so.6", nullptr};
const char* const kFFmpeg10[] = {"libavcodec.so.59", "libavdevice.so.59", "libavformat.so.59", "libavutil.so.57",
                                 "libswscale.so.6", nullptr};
const char* const kFFmpeg9[] = {"libavcodec.so.59", "libavdevice.so.59", "libavfilter.so.8", "libavformat.so.59",
                                "libavutil.so.57", "libswscale.so.6", nullptr};
const char* const kFFmpeg7To8[] = {"libavcodec.so.59", "libavdevice.so.59", "libavformat.so.59", "libavutil.so.57",
                                   "libswscale.so.6", nullptr};
const char* const kFFmpegOldest[] = {"libavcodec.so.59", "libavformat.so.59", "libavutil.so.57", nullptr};

const char* const* FFmpegList(int version) {
  // Tested from the newest down, so each line relies on the ones above: 19 takes the first, 8
  // falls through to ">= 7", and 0, which a name without digits gives, ends at the oldest list.
  if (version > 16) return kFFmpegNewest;
  if (version >= 11) return kFFmpeg11To16;
  if (version == 10) return kFFmpeg10;
  if (version == 9) return kFFmpeg9;
  if (version >= 7) return kFFmpeg7To8;
  return kFFmpegOldest;
}

// Owned by the user or the system, and changeable by nobody else.
bool IsOwnAndUnchangeable(const char* path) {
  // stat follows links, so the owner and mode of the target count. With mode 0775 the group's
  // write bit 0020 remains and the answer is false; 0755 passes. A missing path is false as well.
  struct stat st{};
  if (stat(path, &st) != 0 || (st.st_uid != 0 && st.st_uid != geteuid())) return false;
  return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The user's components folder, when nobody else may change what lies in it.
bool UserFolderToLoadFrom(LFilePathBuffer& out) { return LComponentGetFolder(out) && IsOwnAndUnchangeable(out); }

// The user's components folder first, then the shipped one: the first where name exists.
bool FindOwn(const char* name, LFilePathBuffer& out) {
  LFilePathBuffer folders[2];
  bool have[2] = {UserFolderToLoadFrom(folders[0]), LComponentGetBundlesComponentsFolder(folders[1])};
  for (int i = 0; i < 2; ++i) {
    // A candidate that is missing or not safe to load in the user's folder does not end the
    // search: the shipped one still gets its turn. out is written on success alone.
    LFilePathBuffer path;
    if (have[i] && LFile::_MakeFilePath(path, folders[i], name) && LComponentIsSafeToLoad(path))
      return LFile::_MakeFilePath(out, "", path);
  }
  return false;
}

// All or nothing: a folder lacking one library is no match, so a set is never mixed from two
// places. first is filled at the first entry, so it may hold a path although the answer is false;
// the caller overwrites or clears it.
bool AllIn(const char* folder, const char* const* list, LFilePathBuffer& first) {
  for (const char* const* soname = list; *soname; ++soname) {
    LFilePathBuffer path;
    if (!LFile::_MakeFilePath(path, folder, *soname) || !LComponentIsSafeToLoad(path)) return false;
    if (soname == list) LFile::_MakeFilePath(first, "", path);
  }
  return true;
}

bool BeginsWithIgnoringCase(const char* text, const char* prefix) {
  size_t n = strlen(prefix);
  return strlen(text) >= n && strncasecmp(text, prefix, n) == 0;
}

// Reads the first run of digits: "avstack19" gives 19, "avstack" gives 0. strtol stops at LONG_MAX
// on overflow, and the cap then keeps the conversion to int in range. isdigit needs the cast
// because negative char values are undefined for it.
int VersionOf(const char* name) {
  while (*name && !isdigit(static_cast<unsigned char>(*name))) ++name;
  long version = strtol(name, nullptr, 10);
  return version > INT_MAX ? INT_MAX : int(version);
}

// Adds the owner's execute bit to every file below path (path itself when it is a file)
// and takes group and other write bits off everything; links are left alone.
void RepairPermissions(const char* path) {
  struct stat st{};
  // chmod follows links, so without this stop a link in the tree would change a file outside it,
  // or lead the recursion in circles.
  if (lstat(path, &st) != 0 || S_ISLNK(st.st_mode)) return;
  // A file with 0664 becomes 0644 here and 0744 after the next line; a folder with 0775 becomes
  // 0755.
  mode_t mode = st.st_mode & 07777 & ~mode_t(S_IWGRP | S_IWOTH);
  if (S_ISREG(st.st_mode)) mode |= S_IXUSR;
  if (mode != (st.st_mode & 07777)) chmod(path, mode);
  if (!S_ISDIR(st.st_mode)) return;
  // A successful Open already stands on the first entry, so the body runs before the first Next;
  // with no entry to visit it returns false.
  LFile::FolderIterator it;
  if (!it.Open(path, "*")) return;
  do {
    LFilePathBuffer child;
    if (it.GetPath(child)) RepairPermissions(child);
  } while (it.Next());
}

// The first entry at or below path (links not followed) that group or others may change.
bool FindChangeable(const char* path, LFilePathBuffer& first) {
  struct stat st{};
  // On Linux a link's own mode is 0777, so without this exception a link would count as changeable
  // whatever it points to.
  if (lstat(path, &st) != 0 || S_ISLNK(st.st_mode)) return false;
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    LFile::_MakeFilePath(first, "", path);
    return true;
  }
  if (!S_ISDIR(st.st_mode)) return false;
  LFile::FolderIterator it;
  if (!it.Open(path, "*")) return false;
  do {
    LFilePathBuffer child;
    if (it.GetPath(child) && FindChangeable(child, first)) return true;
  } while (it.Next());
  return false;
}

// The owner's execute bit on every file below path (path itself when it is a file).
void AddOwnerExecute(const char* path) {
  // Unlike RepairPermissions this takes no write bits away; it is called for entries in which
  // FindChangeable found nothing.
  struct stat st{};
  if (lstat(path, &st) != 0 || S_ISLNK(st.st_mode)) return;
  if (S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) == 0) chmod(path, (st.st_mode & 07777) | S_IXUSR);
  if (!S_ISDIR(st.st_mode)) return;
  LFile::FolderIterator it;
  if (!it.Open(path, "*")) return;
  do {
    LFilePathBuffer child;
    if (it.GetPath(child)) AddOwnerExecute(child);
  } while (it.Next());
}

// A shipped entry, and for a folder everything below it, that only its owner may change:
// the copy would be made loadable, so its source must already be safe to load.
bool IsShippedSafely(const char* path) {
  if (!LComponentIsSafeToLoad(path)) return false;
  if (!LFile::IsFolder(path)) return true;
  LFile::FolderIterator it;
  if (!it.Open(path, "*")) return true;
  do {
    LFilePathBuffer child;
    if (!it.GetPath(child) || !IsShippedSafely(child)) return false;
  } while (it.Next());
  return true;
}

}  // namespace

bool LComponentIsSafeToLoad(const char* path) {
  LFilePathBuffer folder;
  // The folder is tested too because whoever may write to it can replace the file, however strict
  // the file's own mode is. An empty folder part is refused, as there is nothing to test.
  return path && IsOwnAndUnchangeable(path) && LFile::_GetFolderFromPath(folder, path) && folder[0] &&
         IsOwnAndUnchangeable(folder);
}

bool LComponentGetFolder(LFilePathBuffer& out) {
  return LFile::GetUserDataFolderAppSubFolder("Components", out) && LFile::IsFolder(out);
}

namespace {

LFilePathBuffer gBundledForTesting = {};

}  // namespace

void LComponentSetBundlesComponentsFolderForTesting(const char* folder) {
  if (!folder || !LFile::_MakeFilePath(gBundledForTesting, "", folder)) gBundledForTesting[0] = 0;
}

bool LComponentGetBundlesComponentsFolder(LFilePathBuffer& out) {
  out[0] = 0;
  if (gBundledForTesting[0]) return LFile::_MakeFilePath(out, "", gBundledForTesting);
  LFilePathBuffer bin;
  // With the program in /opt/q/bin the joined path leads to /opt/q/lib/qumara/components.
  return LGetInstalledApplicationFolder(bin) && LFile::_MakeFilePath(out, bin, "../lib/qumara/components");
}

bool LComponentIsFFmpegComponentInstalled(LFilePathBuffer& out, int version, const char* const* list) {
  out[0] = 0;
  if (list == nullptr) list = FFmpegList(version);
  // An empty list would pass AllIn without any path being written, so it is answered here.
  if (*list == nullptr) return false;
  LFilePathBuffer name, folders[2];
  snprintf(name, sizeof name, "avstack%d", version);
  bool have[2] = {UserFolderToLoadFrom(folders[0]), LComponentGetBundlesComponentsFolder(folders[1])};
  for (int i = 0; i < 2; ++i) {
    LFilePathBuffer folder;
    if (have[i] && LFile::_MakeFilePath(folder, folders[i], name) && AllIn(folder, list, out)) return true;
  }
  // Reached when neither components folder holds the complete set. One missing library empties out
  // again, which also wipes what AllIn or an earlier round left there.
  for (const char* const* soname = list; *soname; ++soname) {
    LFilePathBuffer path;
    if (!LFindSystemLibrary(*soname, path)) {
      out[0] = 0;
      return false;
    }
    if (soname == list) LFile::_MakeFilePath(out, "", path);
  }
  return true;
}

bool LComponentIsOpenSSLComponentInstalled(LFilePathBuffer& out) {
  LFilePathBuffer crypto;
  if (LFindSystemLibrary("libcrypto.so.3", crypto) && LFindSystemLibrary("libssl.so.3", out)) return true;
  out[0] = 0;
  return false;
}

bool LComponentIsComponentInstalled(const char* name, LFilePathBuffer& out) {
  out[0] = 0;
  if (name == nullptr) name = "";
  // Asked before the components folder is looked up, because OpenSSL is to be found even when that
  // folder cannot be had.
  if (strcmp(name, "openssl") == 0) return LComponentIsOpenSSLComponentInstalled(out);
  LFilePathBuffer folder;
  if (!LComponentGetFolder(folder)) return false;
  if (strcmp(name, "zpack1") == 0) return LFindSystemLibrary("libz.so.1", out);
  // Matched by its beginning and without regard to case, so "AvStack19" works too, while the other
  // names must match exactly. The number picks both the list of libraries and the folder
  // "avstack19".
  if (BeginsWithIgnoringCase(name, "avstack")) return LComponentIsFFmpegComponentInstalled(out, VersionOf(name));
  LFilePathBuffer program;
  if (FindDecoderProgram(name, program)) {
    // out is filled even when the answer is false, so a caller can tell which program is lacking.
    LFile::_MakeFilePath(out, "", program);
    return LComponentIsSafeToLoad(program) && access(program, X_OK) == 0;
  }
  for (const OwnComponent& own : kOwnComponents) {
    if (strcmp(name, own.name) != 0) continue;
    if (FindOwn(own.file, out)) return true;
    LFile::_MakeFilePath(out, folder, own.file);
    return false;
  }
  // Names that match nothing above end in false whatever lies in the folder, so the installer
  // treats a shipped entry with such a name as not installed each time it runs.
  LFile::_MakeFilePath(out, folder, name);
  return false;
}

void LComponentSetDecoderProgramForTesting(const char* name, const char* program) {
  std::lock_guard<std::mutex> hold(OverridesLock());
  std::erase_if(Overrides(), [&](const DecoderOverride& o) { return o.name == name; });
  if (program) Overrides().push_back({name, program});
}

bool LComponentGetPath(const char* name, LFilePathBuffer& out) { return LComponentIsComponentInstalled(name, out); }

bool LComponentGetPathDownload(const char* name, LFilePathBuffer& out, const void*) {
  return LComponentIsComponentInstalled(name, out);
}

bool LComponentGetPathDownload(LProcessInterface&, const char* name, LFilePathBuffer& out) {
  return LComponentIsComponentInstalled(name, out);
}

int LComponentCheckForUpdateNamed(LProcessInterface&, const char*, const char*, bool) { return 1; }

int LComponentInstallNormalComponent(const char* name, const char* file) {
  LFilePathBuffer folder, target;
  if (!LComponentGetFolder(folder) || !LFile::_MakeFilePath(target, folder, name)) return 2;
  LFile::CopyFile(file, target);
  return LFile::TestFileExists(target) ? 0 : 2;
}

int LComponentInstallUnzippedComponent(const char* name, const char* from) {
  LFilePathBuffer folder, target;
  if (!LComponentGetFolder(folder) || !LFile::_MakeFilePath(target, folder, name)) return 2;
  LFile::CopyFolderFiles(from, target);
  return LFile::IsFolder(target) ? 0 : 2;
}

int LComponentInstallZipComponentOptionallyDeleteZipFile(const char* name, const char* zipFile, bool deleteZipFile) {
  LFilePathBuffer folder;
  if (!LComponentGetFolder(folder) || !LZipFileExtractAllFiles(zipFile, folder)) return 2;
  // The archive goes as soon as extraction has succeeded, so it is gone even when the check for
  // the item below returns 2.
  if (deleteZipFile) unlink(zipFile);
  const char* item = name;
  if (strcmp(name, "rarpack") == 0) item = "librarpack.so";
  if (strcmp(name, "lamebridge_dylib") == 0) item = "lamebridge.so";
  LFilePathBuffer path;
  if (!LFile::_MakeFilePath(path, folder, item) || !LFile::TestFileExists(path)) return 2;
  // Extracted files may lack the execute bit or let a group write; with the latter
  // LComponentIsSafeToLoad would refuse the item.
  RepairPermissions(path);
  if (LFile::IsFolder(path)) {
    LFilePathBuffer setup;
    if (LFile::_MakeFilePath(setup, path, "ComponentSetup.app")) LFile::DeleteFolderTree(setup);
  }
  return 0;
}

void LComponentInstallBundledComponentsFromResourcesFolder() {
  LFilePathBuffer bundled;
  if (!LComponentGetBundlesComponentsFolder(bundled) || !LFile::IsFolder(bundled)) return;
  LFile::FolderIterator it;
  if (!it.Open(bundled, "*")) return;
  int refused = 0;
  LFilePathBuffer firstRefused = {};
  do {
    LFilePathBuffer path, name, extension, installed;
    if (!it.GetPath(path) || !LFile::_GetFileNameFromPath(name, path)) continue;
    LFile::_GetFileExtensionFromPath(extension, path);
    size_t length = strlen(name);
    // "oggread2i.zip" gives "oggread2i" first and "oggread2" after this line.
    if (length > 0 && name[length - 1] == 'i') name[length - 1] = 0;
    // Own files are matched by their full file name: "lamebridge.so" would otherwise give
    // "lamebridge", which the lookup does not know. As "lamebridge_dylib" it is found where it is
    // shipped and skipped below.
    for (const OwnComponent& own : kOwnComponents)
      if (strcmp(it.GetName(), own.file) == 0) snprintf(name, sizeof name, "%s", own.name);
    // Asked before the safety test, so a refused shipped entry causes no warning when the
    // component is installed already.
    if (LComponentIsComponentInstalled(name, installed)) continue;
    if (!IsShippedSafely(path)) {
      if (refused++ == 0) LFile::_MakeFilePath(firstRefused, "", path);
      continue;
    }
    if (it.IsFolder()) {
      if (!LFolderIsEmpty(path)) LComponentInstallUnzippedComponent(name, path);
    } else if (tstricmp(extension, ".zip") == 0) {
      // false keeps the archive, which belongs to the shipped folder.
      LComponentInstallZipComponentOptionallyDeleteZipFile(name, path, false);
    } else {
      LComponentInstallNormalComponent(name, path);
    }
  } while (it.Next());
  if (refused == 0) return;
  LStringLongTemplate<char> text;
  if (refused == 1)
    text.sprintf("The shipped component %s was not installed: others may change it.", firstRefused);
  else
    text.sprintf(
        "%d shipped components, among them %s, were not installed: others may change them.",
        refused, firstRefused);
  LUserWarningShow("Components", text.GetString(), "OK");
}

void LComponentSetPermissionsForAllComponents() {
  LFilePathBuffer folder;
  if (!LComponentGetFolder(folder)) return;
  // Checked before anything is repaired: what others may have changed is never made
  // loadable, it is refused and the user told.
  LStringLongTemplate<char> text;
  if (!IsOwnAndUnchangeable(folder)) {
    text.sprintf("No component of %s was loaded: other users may change that folder.", folder);
    LUserWarningShow("Components", text.GetString(), "OK");
    return;
  }
  LFile::FolderIterator it;
  if (!it.Open(folder, "*")) return;
  int refused = 0;
  LFilePathBuffer firstName = {}, firstChangeable = {};
  do {
    LFilePathBuffer path, changeable;
    if (!it.GetPath(path)) continue;
    // An entry is judged as a whole: one changeable file deep inside a component's folder leaves
    // all its files as they are.
    if (!FindChangeable(path, changeable)) {
      AddOwnerExecute(path);
      continue;
    }
    if (refused++ == 0) {
      snprintf(firstName, sizeof firstName, "%s", it.GetName());
      LFile::_MakeFilePath(firstChangeable, "", changeable);
    }
  } while (it.Next());
  if (refused == 0) return;
  if (refused == 1)
    text.sprintf("The component %s was not loaded: other users may change %s.", firstName, firstChangeable);
  else
    text.sprintf("%d components, among them %s, were not loaded: other users may change them.", refused, firstName);
  LUserWarningShow("Components", text.GetString(), "OK");
}

int LComponentGetCountOfFilesWithNoExecutePermission(const char* folder) {
  int count = 0;
  LFile::FolderIterator it;
  if (!it.Open(folder, "*")) return 0;
  do {
    LFilePathBuffer path;
    struct stat st{};
    if (!it.GetPath(path) || lstat(path, &st) != 0) continue;
    // Folders are entered but not counted themselves. The owner's bit alone decides for a file, so
    // 0644 counts and 0744 does not.
    if (S_ISDIR(st.st_mode)) {
      count += LComponentGetCountOfFilesWithNoExecutePermission(path);
    } else if (S_ISREG(st.st_mode) && (st.st_mode & S_IXUSR) == 0) {
      ++count;
    }
  } while (it.Next());
  return count;
}

bool LFolderIsEmpty(const char* folder) {
  LFile::FolderIterator it;
  return !it.Open(folder, "*");
}

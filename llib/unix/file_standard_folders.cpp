// The user's standard folders and the program's own folders inside them.
#include <sys/stat.h>

#include "llib/unix/file.h"
#include "llib/unix/resources_folder.h"
#include "llib/unix/user_special_folder.h"
#include "platform/sys/atomic_save.h"

namespace {

// Owner only, for the data and cache folders and what the program makes inside them.
constexpr mode_t kPrivateFolderMode = 0700;
constexpr mode_t kFolderMode = 0755;

// Makes every missing folder of the path with mode; failures are left to the callers,
// who find out when they use the folder.
void MakeFolders(const char* path, mode_t mode) {
  LFilePathBuffer folder;
  if (LFile::_MakeFilePath(folder, "", path)) platform::sys::MakeFolders(folder, mode);
}

// False only when the folder's place can't be found. A folder that could not be made still gives
// true with its path in out, and the caller learns of it on first use.
bool UserFolder(unsigned kind, LFilePathBuffer& out, mode_t mode, bool create) {
  if (!LGetUserSpecialFolder(kind, out)) return false;
  if (create) MakeFolders(out, mode);
  return true;
}

// Makes only the last level, so folder must exist already. The callers see to that by fetching the
// parent first, which makes it in turn.
bool SubFolder(LFilePathBuffer& out, const char* folder, const char* name, mode_t mode) {
  LFilePathBuffer path;
  if (!LFile::_MakeFilePath(path, folder, name)) {
    out[0] = 0;
    return false;
  }
  // The result is not looked at: from the second run on the folder is there and mkdir fails with
  // EEXIST, which is the usual case. True from here therefore means that the path was built.
  mkdir(path, mode);
  return LFile::_MakeFilePath(out, "", path);
}

}  // namespace

bool LFile::GetUserDataFolder(LFilePathBuffer& out) {
  return UserFolder(kLFolderApplicationSupport, out, kPrivateFolderMode, true);
}
bool LFile::GetTempFolder(LFilePathBuffer& out) { return UserFolder(kLFolderCaches, out, kPrivateFolderMode, true); }
bool LFile::GetUserDocumentsFolder(LFilePathBuffer& out) { return UserFolder(kLFolderDocuments, out, kFolderMode, true); }
bool LFile::GetUserPicturesFolder(LFilePathBuffer& out) { return UserFolder(kLFolderPictures, out, kFolderMode, true); }
bool LFile::GetUserVideoFolder(LFilePathBuffer& out) { return UserFolder(kLFolderMovies, out, kFolderMode, true); }
bool LFile::GetUserMusicFolder(LFilePathBuffer& out) { return UserFolder(kLFolderMusic, out, kFolderMode, true); }

bool LFile::GetUserDataFolderApp(LFilePathBuffer& out) {
  LFilePathBuffer data;
  return GetUserDataFolder(data) && SubFolder(out, data, "Qumara", kPrivateFolderMode);
}

// The folders are made from the outside in: the user's data folder, then "Qumara", then name. When
// an outer one can't be had, out is emptied and nothing further is made.
bool LFile::GetUserDataFolderAppSubFolder(const char* name, LFilePathBuffer& out) {
  LFilePathBuffer app;
  if (!GetUserDataFolderApp(app)) {
    out[0] = 0;
    return false;
  }
  return SubFolder(out, app, name, kPrivateFolderMode);
}

bool LFile::GetSharedDataFolderApp(LFilePathBuffer& out) { return GetUserDataFolderAppSubFolder("Shared", out); }

bool LFile::GetSharedDataFolderAppSubFolder(const char* name, LFilePathBuffer& out) {
  LFilePathBuffer shared;
  if (!GetSharedDataFolderApp(shared) || !_MakeFilePath(out, shared, name)) {
    out[0] = 0;
    return false;
  }
  // Access is changed only when this mkdir made the folder, so an existing one keeps the
  // permissions it has. If two processes get here together, one mkdir fails with EEXIST and the
  // other process sets the access.
  if (!IsFolder(out) && mkdir(out, kFolderMode) == 0) SetFolderSecurityAllAccess(out);
  return true;
}

// The user guide the program ships: "help" in its resources folder.
bool LFile::GetHelpFolder(LFilePathBuffer& out) {
  LFilePathBuffer resources;
  if (!LGuiGetResourcesFolder(resources)) {
    out[0] = 0;
    return false;
  }
  return _MakeFilePath(out, resources, "help");
}

// Without a sandbox the real folders are the user's own.
bool LFile::GetUserFolderNonSandboxed(LFilePathBuffer& out) { return LGetUserHomeFolder(out); }
// With create false the mode is unused, hence the 0: these forms only look a folder up and never
// make it.
bool LFile::GetUserMusicFolderNonSandboxed(LFilePathBuffer& out) { return UserFolder(kLFolderMusic, out, 0, false); }
bool LFile::GetUserVideoFolderNonSandboxed(LFilePathBuffer& out) { return UserFolder(kLFolderMovies, out, 0, false); }
bool LFile::GetUserPicturesFolderNonSandboxed(LFilePathBuffer& out) {
  return UserFolder(kLFolderPictures, out, 0, false);
}
bool LFile::GetUserDownloadFolderNonSandboxed(LFilePathBuffer& out) {
  return UserFolder(kLFolderDownloads, out, 0, false);
}

bool LFile::MakeNonSandboxedFilePath(LFilePathBuffer& out, const char* path) {
  // Null and empty are turned away here, so out ends up empty instead of holding a path made from
  // nothing.
  if (path == nullptr || path[0] == 0) {
    out[0] = 0;
    return false;
  }
  return _MakeFilePath(out, "", path);
}

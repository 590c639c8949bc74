/*
 * Works out export paths with LFile's path helpers. The two methods that change a path build the
 * new one in a local buffer and copy it over the caller's only on success, so a failed call leaves
 * the path as it was. Checking for an existing file can make folders, but the export file itself
 * is created elsewhere.
 */
#include "export/export_file_names.h"

#include <cstring>

#include "llib/gen/formatter.h"

bool LVideoExportGetDefaultFolder(LFilePathBuffer& folder) {
  LFilePathBuffer videos;
  if (!LFile::GetUserVideoFolderNonSandboxed(videos) ||
      !LFile::MakeFilePath(folder, videos, "Qumara Video Editor Free/Video")) {
    // Emptied on failure, so that nothing half-made is left in it.
    folder[0] = 0;
    return false;
  }
  return true;
}

bool LVideoExportCheckFileExists(LFilePathBuffer& path) {
  LFilePathBuffer folder;
  if (!LFile::_GetFolderFromPath(folder, path)) return false;
  if (!LFile::TestFileExists(path)) {
    LFile::CreateFolderTree(folder);
    return LFile::TestFolderWritable(folder);
  }
  LFilePathBuffer name, extension;
  if (!LFile::_GetFileNameFromPath(name, path) ||
      !LFile::_GetFileExtensionFromPath(extension, path))
    return false;
  // Drops digits from the end but keeps the first character: "clip2" becomes "clip", "2019"
  // becomes "2".
  size_t end = std::strlen(name);
  while (end > 1 && name[end - 1] >= '0' && name[end - 1] <= '9') --end;
  // The space goes only when digits followed it, as number brings its own: "take 10" gives "take",
  // then "take 1".
  if (end < std::strlen(name) && end > 1 && name[end - 1] == ' ') --end;
  name[end] = 0;

  LFilePathBuffer candidate;
  for (unsigned n = 1;; ++n) {
    char number[16];
    tplsnprintf(number, sizeof number, " %u", n);
    LFilePathBuffer numbered;
    // The >= keeps room for the terminator.
    if (std::strlen(name) + std::strlen(number) >= sizeof numbered) return false;
    std::strcpy(numbered, name);
    std::strcat(numbered, number);
    if (!LFile::MakeFilePath(candidate, folder, numbered, extension)) return false;
    if (!LFile::TestFileExists(candidate)) break;
  }
  std::memcpy(path, candidate, std::strlen(candidate) + 1);
  return true;
}

bool ApplyNewFileNameAndExtension(LFilePathBuffer& path, const char* name, const char* extension) {
  LFilePathBuffer folder;
  // A path without a folder part is treated like one whose folder cannot be written.
  if (!LFile::_GetFolderFromPath(folder, path) || !folder[0] ||
      !LFile::TestFolderWritable(folder)) {
    if (!LVideoExportGetDefaultFolder(folder)) return false;
  }
  LFilePathBuffer result;
  if (!LFile::MakeFilePath(result, folder, name ? name : "", extension ? extension : ""))
    return false;
  std::memcpy(path, result, std::strlen(result) + 1);
  return true;
}

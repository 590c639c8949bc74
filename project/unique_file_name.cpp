/*
 * Tries numbered names in turn, building each path in the caller's buffer, and stops at the first
 * that names no file.
 */
#include "project/unique_file_name.h"

#include <climits>
#include <cstring>

#include "llib/gen/formatter.h"

bool QMGetUniqueFileName(const char* folder, const char* pattern, LFilePathBuffer& path) {
  path[0] = 0;
  if (!folder || !pattern) return false;
  LFile::CreateFolderTree(folder);
  char previous[260] = "";
  for (int n = 2; n < INT_MAX; ++n) {
    char name[260];
    tplsnprintf(name, sizeof name, pattern, n);
    // A pattern without its number would name one file for ever.
    if (std::strcmp(name, previous) == 0) break;
    std::memcpy(previous, name, sizeof name);
    if (!LFile::_MakeFilePath(path, folder, name)) break;
    if (!LFile::TestFileExists(path)) return true;
  }
  // The buffer may still hold the path of an existing file from the previous round.
  path[0] = 0;
  return false;
}

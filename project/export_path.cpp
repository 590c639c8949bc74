/*
 * Maps an export type to the settings key of its output path, reads the path stored under that
 * key, and compares the drive of that path's folder with the cache folder's. The three functions
 * build on one another, so a type without a key ends as an empty path.
 */
#include "project/export_path.h"

#include "llib/gen/text_functions.h"

const char* QMGetFileExportPathKey(int exportType) {
  switch (exportType) {
    case 0: case 1: case 10: case 11: return "Disc_ImagePath";
    case 2: return "Computer_FilePath";
    case 3: return "Portable_FilePath";
    case 4: return "ImageSequence_FilePath";
    case 6: return "Stereoscopic_FilePath";
    case 5: case 8: case 9: case 12: case 13: return "Upload_FilePath";
    default: return nullptr;
  }
}

// Paths are never cut: one too long for the buffer gives no path.
void QMGetFileExportPath(LFilePathBuffer& path, const QMExportPathSettings& settings) {
  path[0] = 0;
  const char* key = QMGetFileExportPathKey(settings.GetExportType());
  const char* stored = key ? settings.GetExportPath(key) : nullptr;
  if (stored && tstrlen(stored) < kLFilePathSize) tstrcpy(path, stored);
}

bool QMIsCacheDriveAlsoTheOutputDrive(uint64_t& freeMiB, const QMExportPathSettings& settings,
                                      const char* cacheFolder) {
  if (!cacheFolder || LFile::IsNetworkPath(cacheFolder)) return false;
  LFilePathBuffer output;
  QMGetFileExportPath(output, settings);
  LFilePathBuffer outputFolder;
  if (!LFile::_GetFolderFromPath(outputFolder, output) || !LFile::IsOnSameDrive(cacheFolder, outputFolder)) {
    return false;
  }
  // Bytes become whole MiB, the rest dropped: 5368709120 bytes give 5120. The returns of false
  // above leave freeMiB as the caller had it.
  freeMiB = LFile::GetDriveFreeSpace(cacheFolder) >> 20;
  return true;
}

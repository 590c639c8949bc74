// The output path that an export type writes to, and whether the render cache shares the
// drive of that output (before an export the main window warns when it is almost full).
#pragma once

#include <cstdint>

#include "llib/unix/file.h"

// What the export dialog remembers, as these functions read it: the export type (0 to 13)
// and the output paths stored under "Computer_FilePath", "Portable_FilePath",
// "Disc_ImagePath", "ImageSequence_FilePath", "Upload_FilePath" and "Stereoscopic_FilePath".
class QMExportPathSettings {
public:
  virtual ~QMExportPathSettings() = default;
  virtual int GetExportType() const = 0;
  // "" for a key without a path.
  virtual const char* GetExportPath(const char* key) const = 0;
};

// The settings key of the type's output path, or null for a type without one (7, beyond 13).
const char* QMGetFileExportPathKey(int exportType);
// The path of the settings' export type; "" for a type without one.
void QMGetFileExportPath(LFilePathBuffer& path, const QMExportPathSettings& settings);
// False when the cache folder is on a network path or not on the drive of the export
// path's folder; otherwise the drive's free space in MiB and true.
bool QMIsCacheDriveAlsoTheOutputDrive(uint64_t& freeMiB, const QMExportPathSettings& settings,
                                      const char* cacheFolder);

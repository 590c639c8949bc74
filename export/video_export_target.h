// LVideoExportTarget: where an export writes before its result may replace the user's
// file. A file export renders into a new uniquely named file in the target's folder with
// the target's extension (the extension chooses the container), a folder export into a
// new folder beside the target folder; only Commit puts the result in place. Whatever was
// not committed is deleted with the object, so a failed or cancelled export leaves the
// previous file or folder as it was and nothing of its own behind.
#pragma once

#include "llib/unix/file.h"

class LVideoExportTarget {
public:
  LVideoExportTarget() = default;
  ~LVideoExportTarget() { Discard(); }
  LVideoExportTarget(const LVideoExportTarget&) = delete;
  LVideoExportTarget& operator=(const LVideoExportTarget&) = delete;

  // False when the work file or folder cannot be made in the target's parent folder.
  bool PrepareFile(const char* target);
  bool PrepareFolder(const char* target);
  // A second file the writer makes beside its output, named after it with this
  // extension (".clpi"): it follows the output into place or goes with it.
  void AddCompanion(const char* extension);

  // The file or folder to write.
  const char* GetWorkPath() const { return work_; }
  const char* GetTargetPath() const { return target_; }

  // A file replaces the target in one rename. A folder's files move into the target
  // folder (made when missing), replacing only files of the same names; nothing else
  // there is touched. False when something could not be moved.
  bool Commit();
  // Deletes the work file or folder (and the companion) unless committed.
  void Discard();

private:
  bool MakeWorkFolder(const char* parent);

  LFilePathBuffer target_ = {};
  LFilePathBuffer work_ = {};
  const char* companion_ = nullptr;
  bool folder_ = false;
};

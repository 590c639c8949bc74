// LVideoExportTarget: where an export writes before its result may replace the user's
// file. A file export renders into a new hidden file in the target's folder, named for the
// target and ending in its extension (the extension chooses the container), a folder
// export into a new folder beside the target folder; only Commit puts the result in place.
// Whatever was not committed is deleted with the object, so a failed or cancelled export
// leaves the previous file or folder as it was and nothing of its own behind.
//
// A killed export cannot delete its file. While a file export runs it holds a lock file of
// the work file's stem beside it and a note of it in the user's data folder, both locked; the next export of the same
// target removes the work files that no export holds, and the next start of the program
// removes those that the notes name (LVideoExportRemoveCutShort).
#pragma once

#include <string>
#include <vector>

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
  // The work file's drive has less room than a writer's buffers: a writer that came up
  // short there failed for that.
  bool IsDriveNearlyFull() const;

  // The folder a path lies in; "." for a bare name.
  static bool FolderOf(LFilePathBuffer& out, const char* path);

private:
  bool MakeWorkFolder(const char* parent);
  void DropNote();
  void Release();

  LFilePathBuffer target_ = {};
  LFilePathBuffer work_ = {};
  const char* companion_ = nullptr;
  bool folder_ = false;
  int workLock_ = -1;
  std::string lock_;
  int noteLock_ = -1;
  std::string note_;
};

// Removes the work files beside target that no running export holds: what exports of it
// that were killed left behind.
void LVideoExportRemoveStaleWork(const char* target);
// An export that was killed: the file it was to replace, and the hidden work file it
// wrote into (empty when its note did not name one).
struct LVideoExportCutShort {
  std::string target;
  std::string work;
  bool operator==(const LVideoExportCutShort&) const = default;
};
// At start: removes the work files that killed exports left, as the notes of exports that
// no process holds name them, and gives those exports.
std::vector<LVideoExportCutShort> LVideoExportRemoveCutShort();
// The same for the notes in one folder.
std::vector<LVideoExportCutShort> LVideoExportRemoveCutShort(const char* notesFolder);

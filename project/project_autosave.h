// QMProjectAutoSave: where a project's autosave copy lives: one fixed file "autosave" in the
// program's user data folder, written in the project file format a moment after recorded
// edits so that the work can be offered back after a crash. The project writes it
// (QMProject::AutoSaveIfReady); the orderly exit deletes it.
//
// An autosave found when a run begins holds work of a run that crashed or was ended: before
// the new run writes its own, it is moved aside as a recovered copy
// ("autosave-recovered-<n>" beside it, the highest n the newest), which stays until the
// user opens it or says that it may go.
#pragma once

#include <string>

#include "llib/unix/file.h"

class QMProjectAutoSave {
public:
  // The data folder joined with "autosave" and the extension (with its dot); empty when
  // the folder cannot be made.
  explicit QMProjectAutoSave(const char* extension);

  const char* GetPath() const { return path_; }
  bool Exists() const;
  // Deletes the file when it is there.
  void DeletePreviousAutoSave() const;

  // Moves the autosave file, when there is one, to a new recovered copy; its path, or
  // empty when there was nothing to move or it could not be moved.
  std::string SetAsideAsRecovered() const;
  // The newest recovered copy; empty when there is none.
  std::string GetNewestRecovered() const;
  // Deletes a recovered copy; only paths of this autosave's own recovered copies.
  bool DeleteRecovered(const std::string& path) const;

private:
  // The number of a recovered copy's name, 0 for any other name.
  int RecoveredNumber(const char* name) const;
  std::string RecoveredPath(int number) const;
  int HighestRecovered() const;

  LFilePathBuffer path_ = {};
  LFilePathBuffer folder_ = {};
  LFilePathBuffer extension_ = {};
};

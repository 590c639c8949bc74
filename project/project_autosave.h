// QMProjectAutoSave: where a project's autosave copy lives: one fixed file "autosave" in the
// program's user data folder, written in the project file format before every recorded edit
// so that the work can be offered back after a crash. The project writes it
// (QMProject::AutoSaveIfReady); the orderly exit and the start-up offer delete it.
#pragma once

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

private:
  LFilePathBuffer path_ = {};
};
